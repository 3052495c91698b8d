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
; Function : ALPHA (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ALPHA 	equ	_ROM_CALL_2AF
tios::ALPHA    	equ	_ROM_CALL_2AF
romfunc::ALPHA 	equ	_ROM_CALL_2AF

;--------------------------------------------------------------
; Function : BETA (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BETA 	equ	_ROM_CALL_0
tios::BETA    	equ	_ROM_CALL_0
romfunc::BETA 	equ	_ROM_CALL_0

