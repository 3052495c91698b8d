;--------------------------------------------------------------
; TI-92+ ROM Entry Points
;
;Created from the exec.inc file of Texas Instrument (c)
;Can be used with Korvane or DoorsOS
;
; The mkromcalls authors  -  mkromcalls@example.org
;--------------------------------------------------------------

JUMP_TABLE_SIZE	equ	2000		;7d0

;--------------------------------------------------------------
; Function : DELTA (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DELTA 	equ	_ROM_CALL_1
tios::DELTA    	equ	_ROM_CALL_1
romfunc::DELTA 	equ	_ROM_CALL_1

;--------------------------------------------------------------
; Function : ALPHA (short x, short y)
;
; Use : moves the pen to x, y
;
;Input> x, y: the point
;Out>   nothing
;--------------------------------------------------------------
doorsos::ALPHA 	equ	_ROM_CALL_3E8
tios::ALPHA    	equ	_ROM_CALL_3E8
romfunc::ALPHA 	equ	_ROM_CALL_3E8

;--------------------------------------------------------------
; Function : GAMMA (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GAMMA 	equ	_ROM_CALL_A
tios::GAMMA    	equ	_ROM_CALL_A
romfunc::GAMMA 	equ	_ROM_CALL_A

MY_CLEAR	equ	doorsos::BETA

;==============================================================
; Notes of entries that are no longer in exec.inc, kept by
; mkromcalls --keep-notes. An entry of the same name that comes back
; gets its notes back.
;==============================================================
;@ BETA (was _ROM_CALL_0)
;|; Function : BETA (  )
;|;
;|; Use : clears the screen
;|; (slow on HW1)
;|;
;|;Input> 
;|;Out>   
