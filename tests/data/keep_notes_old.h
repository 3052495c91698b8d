;--------------------------------------------------------------
; TI-92+ ROM Entry Points
;
;Created from the exec.inc file of Texas Instrument (c)
;Can be used with Korvane or DoorsOS
;
; The mkromcalls authors  -  mkromcalls@example.org
;--------------------------------------------------------------

JUMP_TABLE_SIZE	equ	1500		;5dc

;--------------------------------------------------------------
; Function : ALPHA (short x, short y)
;
; Use : moves the pen to x, y
;
;Input> x, y: the point
;Out>   nothing
;--------------------------------------------------------------
doorsos::ALPHA 	equ	_ROM_CALL_2AF
tios::ALPHA    	equ	_ROM_CALL_2AF
romfunc::ALPHA 	equ	_ROM_CALL_2AF

;--------------------------------------------------------------
; Function : BETA (  )
;
; Use : clears the screen
; (slow on HW1)
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BETA 	equ	_ROM_CALL_0
tios::BETA    	equ	_ROM_CALL_0
romfunc::BETA 	equ	_ROM_CALL_0

MY_CLEAR	equ	doorsos::BETA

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

