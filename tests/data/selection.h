;--------------------------------------------------------------
; TI-92+ ROM Entry Points
;
;Created from the exec.inc file of Texas Instrument (c)
;Can be used with Korvane or DoorsOS
;
; The mkromcalls authors  -  mkromcalls@example.org
;--------------------------------------------------------------

JUMP_TABLE_SIZE	equ	100		;64

;--------------------------------------------------------------
; Function : ZERO (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ZERO 	equ	_ROM_CALL_0
tios::ZERO    	equ	_ROM_CALL_0
romfunc::ZERO 	equ	_ROM_CALL_0

;--------------------------------------------------------------
; Function : SIX (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SIX 	equ	_ROM_CALL_1
tios::SIX    	equ	_ROM_CALL_1
romfunc::SIX 	equ	_ROM_CALL_1

;--------------------------------------------------------------
; Function : LAST_SLOT (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LAST_SLOT 	equ	_ROM_CALL_64
tios::LAST_SLOT    	equ	_ROM_CALL_64
romfunc::LAST_SLOT 	equ	_ROM_CALL_64

;--------------------------------------------------------------
; Function : HEX (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::HEX 	equ	_ROM_CALL_0
tios::HEX    	equ	_ROM_CALL_0
romfunc::HEX 	equ	_ROM_CALL_0

;--------------------------------------------------------------
; Function : JUMP_TABLE_SIZE (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::JUMP_TABLE_SIZE 	equ	_ROM_CALL_2
tios::JUMP_TABLE_SIZE    	equ	_ROM_CALL_2
romfunc::JUMP_TABLE_SIZE 	equ	_ROM_CALL_2

;--------------------------------------------------------------
; Function : PCT%s (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PCT%s 	equ	_ROM_CALL_3
tios::PCT%s    	equ	_ROM_CALL_3
romfunc::PCT%s 	equ	_ROM_CALL_3

;--------------------------------------------------------------
; Function : PLUS (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PLUS 	equ	_ROM_CALL_63
tios::PLUS    	equ	_ROM_CALL_63
romfunc::PLUS 	equ	_ROM_CALL_63

;--------------------------------------------------------------
; Function : CRJOIN (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CRJOIN 	equ	_ROM_CALL_5
tios::CRJOIN    	equ	_ROM_CALL_5
romfunc::CRJOIN 	equ	_ROM_CALL_5

;--------------------------------------------------------------
; Function : HIGHé (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::HIGHé 	equ	_ROM_CALL_63
tios::HIGHé    	equ	_ROM_CALL_63
romfunc::HIGHé 	equ	_ROM_CALL_63

;--------------------------------------------------------------
; Function : WRAP (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::WRAP 	equ	_ROM_CALL_64
tios::WRAP    	equ	_ROM_CALL_64
romfunc::WRAP 	equ	_ROM_CALL_64

;--------------------------------------------------------------
; Function : TAIL (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TAIL 	equ	_ROM_CALL_1
tios::TAIL    	equ	_ROM_CALL_1
romfunc::TAIL 	equ	_ROM_CALL_1

