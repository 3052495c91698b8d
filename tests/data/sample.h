;--------------------------------------------------------------
; TI-92+ ROM Entry Points
;
;Created from the exec.inc file of Texas Instrument (c)
;Can be used with Korvane or DoorsOS
;
; The mkromcalls authors  -  mkromcalls@example.org
;--------------------------------------------------------------

JUMP_TABLE_SIZE	equ	300		;12c

;--------------------------------------------------------------
; Function : RecvDel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RecvDel 	equ	_ROM_CALL_0
tios::RecvDel    	equ	_ROM_CALL_0
romfunc::RecvDel 	equ	_ROM_CALL_0

;--------------------------------------------------------------
; Function : Timer_Batt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Timer_Batt 	equ	_ROM_CALL_1
tios::Timer_Batt    	equ	_ROM_CALL_1
romfunc::Timer_Batt 	equ	_ROM_CALL_1

;--------------------------------------------------------------
; Function : Top_Div_Box (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Top_Div_Box 	equ	_ROM_CALL_2
tios::Top_Div_Box    	equ	_ROM_CALL_2
romfunc::Top_Div_Box 	equ	_ROM_CALL_2

;--------------------------------------------------------------
; Function : Unlock_Batt_Cat_Font (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Unlock_Batt_Cat_Font 	equ	_ROM_CALL_3
tios::Unlock_Batt_Cat_Font    	equ	_ROM_CALL_3
romfunc::Unlock_Batt_Cat_Font 	equ	_ROM_CALL_3

;--------------------------------------------------------------
; Function : ThrowClockReset (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ThrowClockReset 	equ	_ROM_CALL_4
tios::ThrowClockReset    	equ	_ROM_CALL_4
romfunc::ThrowClockReset 	equ	_ROM_CALL_4

;--------------------------------------------------------------
; Function : ItemCopySet (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemCopySet 	equ	_ROM_CALL_5
tios::ItemCopySet    	equ	_ROM_CALL_5
romfunc::ItemCopySet 	equ	_ROM_CALL_5

;--------------------------------------------------------------
; Function : OffEventRectNext (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::OffEventRectNext 	equ	_ROM_CALL_6
tios::OffEventRectNext    	equ	_ROM_CALL_6
romfunc::OffEventRectNext 	equ	_ROM_CALL_6

;--------------------------------------------------------------
; Function : SeekCloseNextDel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SeekCloseNextDel 	equ	_ROM_CALL_7
tios::SeekCloseNextDel    	equ	_ROM_CALL_7
romfunc::SeekCloseNextDel 	equ	_ROM_CALL_7

;--------------------------------------------------------------
; Function : CopyResetHeapLine (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CopyResetHeapLine 	equ	_ROM_CALL_8
tios::CopyResetHeapLine    	equ	_ROM_CALL_8
romfunc::CopyResetHeapLine 	equ	_ROM_CALL_8

;--------------------------------------------------------------
; Function : PlotEval (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotEval 	equ	_ROM_CALL_9
tios::PlotEval    	equ	_ROM_CALL_9
romfunc::PlotEval 	equ	_ROM_CALL_9

;--------------------------------------------------------------
; Function : Timer_Open_Link (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Timer_Open_Link 	equ	_ROM_CALL_A
tios::Timer_Open_Link    	equ	_ROM_CALL_A
romfunc::Timer_Open_Link 	equ	_ROM_CALL_A

;--------------------------------------------------------------
; Function : GetTokenOpen (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GetTokenOpen 	equ	_ROM_CALL_B
tios::GetTokenOpen    	equ	_ROM_CALL_B
romfunc::GetTokenOpen 	equ	_ROM_CALL_B

;--------------------------------------------------------------
; Function : AddBoardPush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddBoardPush 	equ	_ROM_CALL_C
tios::AddBoardPush    	equ	_ROM_CALL_C
romfunc::AddBoardPush 	equ	_ROM_CALL_C

;--------------------------------------------------------------
; Function : CopyParse (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CopyParse 	equ	_ROM_CALL_D
tios::CopyParse    	equ	_ROM_CALL_D
romfunc::CopyParse 	equ	_ROM_CALL_D

;--------------------------------------------------------------
; Function : RecvThrowClockDraw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RecvThrowClockDraw 	equ	_ROM_CALL_E
tios::RecvThrowClockDraw    	equ	_ROM_CALL_E
romfunc::RecvThrowClockDraw 	equ	_ROM_CALL_E

;--------------------------------------------------------------
; Function : RectMenu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RectMenu 	equ	_ROM_CALL_F
tios::RectMenu    	equ	_ROM_CALL_F
romfunc::RectMenu 	equ	_ROM_CALL_F

;--------------------------------------------------------------
; Function : OffFind (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::OffFind 	equ	_ROM_CALL_10
tios::OffFind    	equ	_ROM_CALL_10
romfunc::OffFind 	equ	_ROM_CALL_10

;--------------------------------------------------------------
; Function : StrGraph (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StrGraph 	equ	_ROM_CALL_11
tios::StrGraph    	equ	_ROM_CALL_11
romfunc::StrGraph 	equ	_ROM_CALL_11

;--------------------------------------------------------------
; Function : FlushPowerRead (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FlushPowerRead 	equ	_ROM_CALL_12
tios::FlushPowerRead    	equ	_ROM_CALL_12
romfunc::FlushPowerRead 	equ	_ROM_CALL_12

;--------------------------------------------------------------
; Function : Eval_Graph_Rect_Str (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Eval_Graph_Rect_Str 	equ	_ROM_CALL_13
tios::Eval_Graph_Rect_Str    	equ	_ROM_CALL_13
romfunc::Eval_Graph_Rect_Str 	equ	_ROM_CALL_13

;--------------------------------------------------------------
; Function : Float_Batt_Alloc (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Float_Batt_Alloc 	equ	_ROM_CALL_14
tios::Float_Batt_Alloc    	equ	_ROM_CALL_14
romfunc::Float_Batt_Alloc 	equ	_ROM_CALL_14

;--------------------------------------------------------------
; Function : File_Seek_Clip (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::File_Seek_Clip 	equ	_ROM_CALL_15
tios::File_Seek_Clip    	equ	_ROM_CALL_15
romfunc::File_Seek_Clip 	equ	_ROM_CALL_15

;--------------------------------------------------------------
; Function : ResetStart (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ResetStart 	equ	_ROM_CALL_16
tios::ResetStart    	equ	_ROM_CALL_16
romfunc::ResetStart 	equ	_ROM_CALL_16

;--------------------------------------------------------------
; Function : FileVector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FileVector 	equ	_ROM_CALL_17
tios::FileVector    	equ	_ROM_CALL_17
romfunc::FileVector 	equ	_ROM_CALL_17

;--------------------------------------------------------------
; Function : LenGraphStop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LenGraphStop 	equ	_ROM_CALL_18
tios::LenGraphStop    	equ	_ROM_CALL_18
romfunc::LenGraphStop 	equ	_ROM_CALL_18

;--------------------------------------------------------------
; Function : ListTimer (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ListTimer 	equ	_ROM_CALL_19
tios::ListTimer    	equ	_ROM_CALL_19
romfunc::ListTimer 	equ	_ROM_CALL_19

;--------------------------------------------------------------
; Function : ResetPlotMatrix (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ResetPlotMatrix 	equ	_ROM_CALL_1A
tios::ResetPlotMatrix    	equ	_ROM_CALL_1A
romfunc::ResetPlotMatrix 	equ	_ROM_CALL_1A

;--------------------------------------------------------------
; Function : Read_Next_Line (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Read_Next_Line 	equ	_ROM_CALL_1B
tios::Read_Next_Line    	equ	_ROM_CALL_1B
romfunc::Read_Next_Line 	equ	_ROM_CALL_1B

;--------------------------------------------------------------
; Function : Top_Set_Get_Lock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Top_Set_Get_Lock 	equ	_ROM_CALL_1C
tios::Top_Set_Get_Lock    	equ	_ROM_CALL_1C
romfunc::Top_Set_Get_Lock 	equ	_ROM_CALL_1C

;--------------------------------------------------------------
; Function : PopAllocDiv (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PopAllocDiv 	equ	_ROM_CALL_1D
tios::PopAllocDiv    	equ	_ROM_CALL_1D
romfunc::PopAllocDiv 	equ	_ROM_CALL_1D

;--------------------------------------------------------------
; Function : StrFontBatt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StrFontBatt 	equ	_ROM_CALL_1E
tios::StrFontBatt    	equ	_ROM_CALL_1E
romfunc::StrFontBatt 	equ	_ROM_CALL_1E

;--------------------------------------------------------------
; Function : Heap_Eval_Queue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Heap_Eval_Queue 	equ	_ROM_CALL_1F
tios::Heap_Eval_Queue    	equ	_ROM_CALL_1F
romfunc::Heap_Eval_Queue 	equ	_ROM_CALL_1F

;--------------------------------------------------------------
; Function : SqrtKeyRead (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SqrtKeyRead 	equ	_ROM_CALL_20
tios::SqrtKeyRead    	equ	_ROM_CALL_20
romfunc::SqrtKeyRead 	equ	_ROM_CALL_20

;--------------------------------------------------------------
; Function : SendPowerRead (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SendPowerRead 	equ	_ROM_CALL_21
tios::SendPowerRead    	equ	_ROM_CALL_21
romfunc::SendPowerRead 	equ	_ROM_CALL_21

;--------------------------------------------------------------
; Function : EstackAddDraw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EstackAddDraw 	equ	_ROM_CALL_22
tios::EstackAddDraw    	equ	_ROM_CALL_22
romfunc::EstackAddDraw 	equ	_ROM_CALL_22

;--------------------------------------------------------------
; Function : ItemAdd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemAdd 	equ	_ROM_CALL_23
tios::ItemAdd    	equ	_ROM_CALL_23
romfunc::ItemAdd 	equ	_ROM_CALL_23

;--------------------------------------------------------------
; Function : StrUnlockTimer (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StrUnlockTimer 	equ	_ROM_CALL_24
tios::StrUnlockTimer    	equ	_ROM_CALL_24
romfunc::StrUnlockTimer 	equ	_ROM_CALL_24

;--------------------------------------------------------------
; Function : Del_Sub (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Del_Sub 	equ	_ROM_CALL_25
tios::Del_Sub    	equ	_ROM_CALL_25
romfunc::Del_Sub 	equ	_ROM_CALL_25

;--------------------------------------------------------------
; Function : CharAddList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CharAddList 	equ	_ROM_CALL_26
tios::CharAddList    	equ	_ROM_CALL_26
romfunc::CharAddList 	equ	_ROM_CALL_26

;--------------------------------------------------------------
; Function : ReadLenThrow (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadLenThrow 	equ	_ROM_CALL_27
tios::ReadLenThrow    	equ	_ROM_CALL_27
romfunc::ReadLenThrow 	equ	_ROM_CALL_27

;--------------------------------------------------------------
; Function : Link_Float_Read (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Link_Float_Read 	equ	_ROM_CALL_28
tios::Link_Float_Read    	equ	_ROM_CALL_28
romfunc::Link_Float_Read 	equ	_ROM_CALL_28

;--------------------------------------------------------------
; Function : CharItemSubChar (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CharItemSubChar 	equ	_ROM_CALL_29
tios::CharItemSubChar    	equ	_ROM_CALL_29
romfunc::CharItemSubChar 	equ	_ROM_CALL_29

;--------------------------------------------------------------
; Function : StrParseTime (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StrParseTime 	equ	_ROM_CALL_2A
tios::StrParseTime    	equ	_ROM_CALL_2A
romfunc::StrParseTime 	equ	_ROM_CALL_2A

;--------------------------------------------------------------
; Function : PlotSqrtLine (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotSqrtLine 	equ	_ROM_CALL_2B
tios::PlotSqrtLine    	equ	_ROM_CALL_2B
romfunc::PlotSqrtLine 	equ	_ROM_CALL_2B

;--------------------------------------------------------------
; Function : Pop_Heap (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Pop_Heap 	equ	_ROM_CALL_2C
tios::Pop_Heap    	equ	_ROM_CALL_2C
romfunc::Pop_Heap 	equ	_ROM_CALL_2C

;--------------------------------------------------------------
; Function : ParseStr (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ParseStr 	equ	_ROM_CALL_2D
tios::ParseStr    	equ	_ROM_CALL_2D
romfunc::ParseStr 	equ	_ROM_CALL_2D

;--------------------------------------------------------------
; Function : WriteLineList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::WriteLineList 	equ	_ROM_CALL_2E
tios::WriteLineList    	equ	_ROM_CALL_2E
romfunc::WriteLineList 	equ	_ROM_CALL_2E

;--------------------------------------------------------------
; Function : Fill_Next_Flush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Fill_Next_Flush 	equ	_ROM_CALL_2F
tios::Fill_Next_Flush    	equ	_ROM_CALL_2F
romfunc::Fill_Next_Flush 	equ	_ROM_CALL_2F

;--------------------------------------------------------------
; Function : GetByte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GetByte 	equ	_ROM_CALL_30
tios::GetByte    	equ	_ROM_CALL_30
romfunc::GetByte 	equ	_ROM_CALL_30

;--------------------------------------------------------------
; Function : LinkKey (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LinkKey 	equ	_ROM_CALL_31
tios::LinkKey    	equ	_ROM_CALL_31
romfunc::LinkKey 	equ	_ROM_CALL_31

;--------------------------------------------------------------
; Function : Matrix_Timer_Clock_Div (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Matrix_Timer_Clock_Div 	equ	_ROM_CALL_32
tios::Matrix_Timer_Clock_Div    	equ	_ROM_CALL_32
romfunc::Matrix_Timer_Clock_Div 	equ	_ROM_CALL_32

;--------------------------------------------------------------
; Function : CopyBoxFillFree (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CopyBoxFillFree 	equ	_ROM_CALL_33
tios::CopyBoxFillFree    	equ	_ROM_CALL_33
romfunc::CopyBoxFillFree 	equ	_ROM_CALL_33

;--------------------------------------------------------------
; Function : Reset_Vector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Reset_Vector 	equ	_ROM_CALL_34
tios::Reset_Vector    	equ	_ROM_CALL_34
romfunc::Reset_Vector 	equ	_ROM_CALL_34

;--------------------------------------------------------------
; Function : SendPlot (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SendPlot 	equ	_ROM_CALL_35
tios::SendPlot    	equ	_ROM_CALL_35
romfunc::SendPlot 	equ	_ROM_CALL_35

;--------------------------------------------------------------
; Function : BattRectAddItem (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BattRectAddItem 	equ	_ROM_CALL_36
tios::BattRectAddItem    	equ	_ROM_CALL_36
romfunc::BattRectAddItem 	equ	_ROM_CALL_36

;--------------------------------------------------------------
; Function : TimerEval (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimerEval 	equ	_ROM_CALL_37
tios::TimerEval    	equ	_ROM_CALL_37
romfunc::TimerEval 	equ	_ROM_CALL_37

;--------------------------------------------------------------
; Function : NextCat (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::NextCat 	equ	_ROM_CALL_38
tios::NextCat    	equ	_ROM_CALL_38
romfunc::NextCat 	equ	_ROM_CALL_38

;--------------------------------------------------------------
; Function : ApdTimeStr (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ApdTimeStr 	equ	_ROM_CALL_39
tios::ApdTimeStr    	equ	_ROM_CALL_39
romfunc::ApdTimeStr 	equ	_ROM_CALL_39

;--------------------------------------------------------------
; Function : RecvReadOpenQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RecvReadOpenQueue 	equ	_ROM_CALL_3A
tios::RecvReadOpenQueue    	equ	_ROM_CALL_3A
romfunc::RecvReadOpenQueue 	equ	_ROM_CALL_3A

;--------------------------------------------------------------
; Function : ItemKeyCopy (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemKeyCopy 	equ	_ROM_CALL_3B
tios::ItemKeyCopy    	equ	_ROM_CALL_3B
romfunc::ItemKeyCopy 	equ	_ROM_CALL_3B

;--------------------------------------------------------------
; Function : AddAddMenu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddAddMenu 	equ	_ROM_CALL_3C
tios::AddAddMenu    	equ	_ROM_CALL_3C
romfunc::AddAddMenu 	equ	_ROM_CALL_3C

;--------------------------------------------------------------
; Function : Off_Fill_Pop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Off_Fill_Pop 	equ	_ROM_CALL_3D
tios::Off_Fill_Pop    	equ	_ROM_CALL_3D
romfunc::Off_Fill_Pop 	equ	_ROM_CALL_3D

;--------------------------------------------------------------
; Function : ApdCopyKeySet (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ApdCopyKeySet 	equ	_ROM_CALL_3E
tios::ApdCopyKeySet    	equ	_ROM_CALL_3E
romfunc::ApdCopyKeySet 	equ	_ROM_CALL_3E

;--------------------------------------------------------------
; Function : MemClipByteClose (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MemClipByteClose 	equ	_ROM_CALL_3F
tios::MemClipByteClose    	equ	_ROM_CALL_3F
romfunc::MemClipByteClose 	equ	_ROM_CALL_3F

;--------------------------------------------------------------
; Function : AllocOpenStop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AllocOpenStop 	equ	_ROM_CALL_40
tios::AllocOpenStop    	equ	_ROM_CALL_40
romfunc::AllocOpenStop 	equ	_ROM_CALL_40

;--------------------------------------------------------------
; Function : CatchTopLenMenu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CatchTopLenMenu 	equ	_ROM_CALL_41
tios::CatchTopLenMenu    	equ	_ROM_CALL_41
romfunc::CatchTopLenMenu 	equ	_ROM_CALL_41

;--------------------------------------------------------------
; Function : RecvDraw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RecvDraw 	equ	_ROM_CALL_42
tios::RecvDraw    	equ	_ROM_CALL_42
romfunc::RecvDraw 	equ	_ROM_CALL_42

;--------------------------------------------------------------
; Function : Queue_Del_Next (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Queue_Del_Next 	equ	_ROM_CALL_43
tios::Queue_Del_Next    	equ	_ROM_CALL_43
romfunc::Queue_Del_Next 	equ	_ROM_CALL_43

;--------------------------------------------------------------
; Function : ItemSend (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemSend 	equ	_ROM_CALL_44
tios::ItemSend    	equ	_ROM_CALL_44
romfunc::ItemSend 	equ	_ROM_CALL_44

;--------------------------------------------------------------
; Function : Angle_Line_Byte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Angle_Line_Byte 	equ	_ROM_CALL_45
tios::Angle_Line_Byte    	equ	_ROM_CALL_45
romfunc::Angle_Line_Byte 	equ	_ROM_CALL_45

;--------------------------------------------------------------
; Function : SetRecvRect (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SetRecvRect 	equ	_ROM_CALL_46
tios::SetRecvRect    	equ	_ROM_CALL_46
romfunc::SetRecvRect 	equ	_ROM_CALL_46

;--------------------------------------------------------------
; Function : Queue_Char_Lock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Queue_Char_Lock 	equ	_ROM_CALL_47
tios::Queue_Char_Lock    	equ	_ROM_CALL_47
romfunc::Queue_Char_Lock 	equ	_ROM_CALL_47

;--------------------------------------------------------------
; Function : MenuHeap (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MenuHeap 	equ	_ROM_CALL_48
tios::MenuHeap    	equ	_ROM_CALL_48
romfunc::MenuHeap 	equ	_ROM_CALL_48

;--------------------------------------------------------------
; Function : Seek_Token_Push (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Seek_Token_Push 	equ	_ROM_CALL_49
tios::Seek_Token_Push    	equ	_ROM_CALL_49
romfunc::Seek_Token_Push 	equ	_ROM_CALL_49

;--------------------------------------------------------------
; Function : FreeSqrt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FreeSqrt 	equ	_ROM_CALL_4A
tios::FreeSqrt    	equ	_ROM_CALL_4A
romfunc::FreeSqrt 	equ	_ROM_CALL_4A

;--------------------------------------------------------------
; Function : Len_Timer_Token (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Len_Timer_Token 	equ	_ROM_CALL_4B
tios::Len_Timer_Token    	equ	_ROM_CALL_4B
romfunc::Len_Timer_Token 	equ	_ROM_CALL_4B

;--------------------------------------------------------------
; Function : OffGetSqrtDel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::OffGetSqrtDel 	equ	_ROM_CALL_4C
tios::OffGetSqrtDel    	equ	_ROM_CALL_4C
romfunc::OffGetSqrtDel 	equ	_ROM_CALL_4C

;--------------------------------------------------------------
; Function : DelList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DelList 	equ	_ROM_CALL_4D
tios::DelList    	equ	_ROM_CALL_4D
romfunc::DelList 	equ	_ROM_CALL_4D

;--------------------------------------------------------------
; Function : Event_Read (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Event_Read 	equ	_ROM_CALL_4E
tios::Event_Read    	equ	_ROM_CALL_4E
romfunc::Event_Read 	equ	_ROM_CALL_4E

;--------------------------------------------------------------
; Function : Link_Add_Vector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Link_Add_Vector 	equ	_ROM_CALL_4F
tios::Link_Add_Vector    	equ	_ROM_CALL_4F
romfunc::Link_Add_Vector 	equ	_ROM_CALL_4F

;--------------------------------------------------------------
; Function : SubRecvTokenQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SubRecvTokenQueue 	equ	_ROM_CALL_50
tios::SubRecvTokenQueue    	equ	_ROM_CALL_50
romfunc::SubRecvTokenQueue 	equ	_ROM_CALL_50

;--------------------------------------------------------------
; Function : ByteEventDrawKey (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ByteEventDrawKey 	equ	_ROM_CALL_51
tios::ByteEventDrawKey    	equ	_ROM_CALL_51
romfunc::ByteEventDrawKey 	equ	_ROM_CALL_51

;--------------------------------------------------------------
; Function : Dialog_Draw_Close (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Dialog_Draw_Close 	equ	_ROM_CALL_52
tios::Dialog_Draw_Close    	equ	_ROM_CALL_52
romfunc::Dialog_Draw_Close 	equ	_ROM_CALL_52

;--------------------------------------------------------------
; Function : QueueSymCharDialog (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::QueueSymCharDialog 	equ	_ROM_CALL_53
tios::QueueSymCharDialog    	equ	_ROM_CALL_53
romfunc::QueueSymCharDialog 	equ	_ROM_CALL_53

;--------------------------------------------------------------
; Function : Sub_Board_Alloc (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Sub_Board_Alloc 	equ	_ROM_CALL_54
tios::Sub_Board_Alloc    	equ	_ROM_CALL_54
romfunc::Sub_Board_Alloc 	equ	_ROM_CALL_54

;--------------------------------------------------------------
; Function : CloseError (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CloseError 	equ	_ROM_CALL_55
tios::CloseError    	equ	_ROM_CALL_55
romfunc::CloseError 	equ	_ROM_CALL_55

;--------------------------------------------------------------
; Function : AddLockParseAngle (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddLockParseAngle 	equ	_ROM_CALL_56
tios::AddLockParseAngle    	equ	_ROM_CALL_56
romfunc::AddLockParseAngle 	equ	_ROM_CALL_56

;--------------------------------------------------------------
; Function : Close_Free (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Close_Free 	equ	_ROM_CALL_57
tios::Close_Free    	equ	_ROM_CALL_57
romfunc::Close_Free 	equ	_ROM_CALL_57

;--------------------------------------------------------------
; Function : CopyAdd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CopyAdd 	equ	_ROM_CALL_58
tios::CopyAdd    	equ	_ROM_CALL_58
romfunc::CopyAdd 	equ	_ROM_CALL_58

;--------------------------------------------------------------
; Function : StartToken (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StartToken 	equ	_ROM_CALL_59
tios::StartToken    	equ	_ROM_CALL_59
romfunc::StartToken 	equ	_ROM_CALL_59

;--------------------------------------------------------------
; Function : LockMul (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LockMul 	equ	_ROM_CALL_5A
tios::LockMul    	equ	_ROM_CALL_5A
romfunc::LockMul 	equ	_ROM_CALL_5A

;--------------------------------------------------------------
; Function : HeapModeCat (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::HeapModeCat 	equ	_ROM_CALL_5B
tios::HeapModeCat    	equ	_ROM_CALL_5B
romfunc::HeapModeCat 	equ	_ROM_CALL_5B

;--------------------------------------------------------------
; Function : ReadWriteBoxQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadWriteBoxQueue 	equ	_ROM_CALL_5C
tios::ReadWriteBoxQueue    	equ	_ROM_CALL_5C
romfunc::ReadWriteBoxQueue 	equ	_ROM_CALL_5C

;--------------------------------------------------------------
; Function : Apd_Menu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Apd_Menu 	equ	_ROM_CALL_5D
tios::Apd_Menu    	equ	_ROM_CALL_5D
romfunc::Apd_Menu 	equ	_ROM_CALL_5D

;--------------------------------------------------------------
; Function : BoardQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BoardQueue 	equ	_ROM_CALL_5E
tios::BoardQueue    	equ	_ROM_CALL_5E
romfunc::BoardQueue 	equ	_ROM_CALL_5E

;--------------------------------------------------------------
; Function : ModeResetVector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ModeResetVector 	equ	_ROM_CALL_5F
tios::ModeResetVector    	equ	_ROM_CALL_5F
romfunc::ModeResetVector 	equ	_ROM_CALL_5F

;--------------------------------------------------------------
; Function : LinkSetToken (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LinkSetToken 	equ	_ROM_CALL_60
tios::LinkSetToken    	equ	_ROM_CALL_60
romfunc::LinkSetToken 	equ	_ROM_CALL_60

;--------------------------------------------------------------
; Function : ModeBoardWriteError (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ModeBoardWriteError 	equ	_ROM_CALL_61
tios::ModeBoardWriteError    	equ	_ROM_CALL_61
romfunc::ModeBoardWriteError 	equ	_ROM_CALL_61

;--------------------------------------------------------------
; Function : Box_Batt_Font (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Box_Batt_Font 	equ	_ROM_CALL_62
tios::Box_Batt_Font    	equ	_ROM_CALL_62
romfunc::Box_Batt_Font 	equ	_ROM_CALL_62

;--------------------------------------------------------------
; Function : Matrix_Seek_Throw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Matrix_Seek_Throw 	equ	_ROM_CALL_63
tios::Matrix_Seek_Throw    	equ	_ROM_CALL_63
romfunc::Matrix_Seek_Throw 	equ	_ROM_CALL_63

;--------------------------------------------------------------
; Function : VectorGetCloseGet (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::VectorGetCloseGet 	equ	_ROM_CALL_64
tios::VectorGetCloseGet    	equ	_ROM_CALL_64
romfunc::VectorGetCloseGet 	equ	_ROM_CALL_64

;--------------------------------------------------------------
; Function : Next_Matrix (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Next_Matrix 	equ	_ROM_CALL_65
tios::Next_Matrix    	equ	_ROM_CALL_65
romfunc::Next_Matrix 	equ	_ROM_CALL_65

;--------------------------------------------------------------
; Function : LockSym (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LockSym 	equ	_ROM_CALL_66
tios::LockSym    	equ	_ROM_CALL_66
romfunc::LockSym 	equ	_ROM_CALL_66

;--------------------------------------------------------------
; Function : Byte_Push_Batt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Byte_Push_Batt 	equ	_ROM_CALL_67
tios::Byte_Push_Batt    	equ	_ROM_CALL_67
romfunc::Byte_Push_Batt 	equ	_ROM_CALL_67

;--------------------------------------------------------------
; Function : Board_Write (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Board_Write 	equ	_ROM_CALL_68
tios::Board_Write    	equ	_ROM_CALL_68
romfunc::Board_Write 	equ	_ROM_CALL_68

;--------------------------------------------------------------
; Function : VectorAddPower (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::VectorAddPower 	equ	_ROM_CALL_69
tios::VectorAddPower    	equ	_ROM_CALL_69
romfunc::VectorAddPower 	equ	_ROM_CALL_69

;--------------------------------------------------------------
; Function : Line_Mul_File (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Line_Mul_File 	equ	_ROM_CALL_6A
tios::Line_Mul_File    	equ	_ROM_CALL_6A
romfunc::Line_Mul_File 	equ	_ROM_CALL_6A

;--------------------------------------------------------------
; Function : ByteFlushEvent (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ByteFlushEvent 	equ	_ROM_CALL_6B
tios::ByteFlushEvent    	equ	_ROM_CALL_6B
romfunc::ByteFlushEvent 	equ	_ROM_CALL_6B

;--------------------------------------------------------------
; Function : Plot_Mode (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Plot_Mode 	equ	_ROM_CALL_6C
tios::Plot_Mode    	equ	_ROM_CALL_6C
romfunc::Plot_Mode 	equ	_ROM_CALL_6C

;--------------------------------------------------------------
; Function : DialogFlushLine (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DialogFlushLine 	equ	_ROM_CALL_6D
tios::DialogFlushLine    	equ	_ROM_CALL_6D
romfunc::DialogFlushLine 	equ	_ROM_CALL_6D

;--------------------------------------------------------------
; Function : KeyTimerSqrt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::KeyTimerSqrt 	equ	_ROM_CALL_6E
tios::KeyTimerSqrt    	equ	_ROM_CALL_6E
romfunc::KeyTimerSqrt 	equ	_ROM_CALL_6E

;--------------------------------------------------------------
; Function : OpenPowerLineEstack (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::OpenPowerLineEstack 	equ	_ROM_CALL_6F
tios::OpenPowerLineEstack    	equ	_ROM_CALL_6F
romfunc::OpenPowerLineEstack 	equ	_ROM_CALL_6F

;--------------------------------------------------------------
; Function : ClipRecvVector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClipRecvVector 	equ	_ROM_CALL_70
tios::ClipRecvVector    	equ	_ROM_CALL_70
romfunc::ClipRecvVector 	equ	_ROM_CALL_70

;--------------------------------------------------------------
; Function : TimeDialogToken (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimeDialogToken 	equ	_ROM_CALL_71
tios::TimeDialogToken    	equ	_ROM_CALL_71
romfunc::TimeDialogToken 	equ	_ROM_CALL_71

;--------------------------------------------------------------
; Function : DelThrowCatchSym (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DelThrowCatchSym 	equ	_ROM_CALL_72
tios::DelThrowCatchSym    	equ	_ROM_CALL_72
romfunc::DelThrowCatchSym 	equ	_ROM_CALL_72

;--------------------------------------------------------------
; Function : Top_Free_Catch_Lock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Top_Free_Catch_Lock 	equ	_ROM_CALL_73
tios::Top_Free_Catch_Lock    	equ	_ROM_CALL_73
romfunc::Top_Free_Catch_Lock 	equ	_ROM_CALL_73

;--------------------------------------------------------------
; Function : MulPower (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MulPower 	equ	_ROM_CALL_74
tios::MulPower    	equ	_ROM_CALL_74
romfunc::MulPower 	equ	_ROM_CALL_74

;--------------------------------------------------------------
; Function : Time_Mul_Len (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Time_Mul_Len 	equ	_ROM_CALL_75
tios::Time_Mul_Len    	equ	_ROM_CALL_75
romfunc::Time_Mul_Len 	equ	_ROM_CALL_75

;--------------------------------------------------------------
; Function : Draw_Check_Time_Font (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Draw_Check_Time_Font 	equ	_ROM_CALL_76
tios::Draw_Check_Time_Font    	equ	_ROM_CALL_76
romfunc::Draw_Check_Time_Font 	equ	_ROM_CALL_76

;--------------------------------------------------------------
; Function : Power_Unlock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Power_Unlock 	equ	_ROM_CALL_77
tios::Power_Unlock    	equ	_ROM_CALL_77
romfunc::Power_Unlock 	equ	_ROM_CALL_77

;--------------------------------------------------------------
; Function : Reset_Mem (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Reset_Mem 	equ	_ROM_CALL_78
tios::Reset_Mem    	equ	_ROM_CALL_78
romfunc::Reset_Mem 	equ	_ROM_CALL_78

;--------------------------------------------------------------
; Function : ReadErrorThrow (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadErrorThrow 	equ	_ROM_CALL_79
tios::ReadErrorThrow    	equ	_ROM_CALL_79
romfunc::ReadErrorThrow 	equ	_ROM_CALL_79

;--------------------------------------------------------------
; Function : DelReset (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DelReset 	equ	_ROM_CALL_7A
tios::DelReset    	equ	_ROM_CALL_7A
romfunc::DelReset 	equ	_ROM_CALL_7A

;--------------------------------------------------------------
; Function : SqrtWrite (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SqrtWrite 	equ	_ROM_CALL_7B
tios::SqrtWrite    	equ	_ROM_CALL_7B
romfunc::SqrtWrite 	equ	_ROM_CALL_7B

;--------------------------------------------------------------
; Function : CharFile (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CharFile 	equ	_ROM_CALL_7C
tios::CharFile    	equ	_ROM_CALL_7C
romfunc::CharFile 	equ	_ROM_CALL_7C

;--------------------------------------------------------------
; Function : BattWrite (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BattWrite 	equ	_ROM_CALL_7D
tios::BattWrite    	equ	_ROM_CALL_7D
romfunc::BattWrite 	equ	_ROM_CALL_7D

;--------------------------------------------------------------
; Function : Float_Link (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Float_Link 	equ	_ROM_CALL_7E
tios::Float_Link    	equ	_ROM_CALL_7E
romfunc::Float_Link 	equ	_ROM_CALL_7E

;--------------------------------------------------------------
; Function : FlushDialogBox (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FlushDialogBox 	equ	_ROM_CALL_7F
tios::FlushDialogBox    	equ	_ROM_CALL_7F
romfunc::FlushDialogBox 	equ	_ROM_CALL_7F

;--------------------------------------------------------------
; Function : Find_Vector_Len_Len (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Find_Vector_Len_Len 	equ	_ROM_CALL_80
tios::Find_Vector_Len_Len    	equ	_ROM_CALL_80
romfunc::Find_Vector_Len_Len 	equ	_ROM_CALL_80

;--------------------------------------------------------------
; Function : Date_Dialog_Time (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Date_Dialog_Time 	equ	_ROM_CALL_81
tios::Date_Dialog_Time    	equ	_ROM_CALL_81
romfunc::Date_Dialog_Time 	equ	_ROM_CALL_81

;--------------------------------------------------------------
; Function : Del_Parse_Font_Add (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Del_Parse_Font_Add 	equ	_ROM_CALL_82
tios::Del_Parse_Font_Add    	equ	_ROM_CALL_82
romfunc::Del_Parse_Font_Add 	equ	_ROM_CALL_82

;--------------------------------------------------------------
; Function : EstackItemTopCatch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EstackItemTopCatch 	equ	_ROM_CALL_83
tios::EstackItemTopCatch    	equ	_ROM_CALL_83
romfunc::EstackItemTopCatch 	equ	_ROM_CALL_83

;--------------------------------------------------------------
; Function : LenQueueAngleFind (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LenQueueAngleFind 	equ	_ROM_CALL_84
tios::LenQueueAngleFind    	equ	_ROM_CALL_84
romfunc::LenQueueAngleFind 	equ	_ROM_CALL_84

;--------------------------------------------------------------
; Function : EventPowerDraw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EventPowerDraw 	equ	_ROM_CALL_85
tios::EventPowerDraw    	equ	_ROM_CALL_85
romfunc::EventPowerDraw 	equ	_ROM_CALL_85

;--------------------------------------------------------------
; Function : FindGraph (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FindGraph 	equ	_ROM_CALL_86
tios::FindGraph    	equ	_ROM_CALL_86
romfunc::FindGraph 	equ	_ROM_CALL_86

;--------------------------------------------------------------
; Function : Mode_Pop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Mode_Pop 	equ	_ROM_CALL_87
tios::Mode_Pop    	equ	_ROM_CALL_87
romfunc::Mode_Pop 	equ	_ROM_CALL_87

;--------------------------------------------------------------
; Function : AngleChar (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AngleChar 	equ	_ROM_CALL_88
tios::AngleChar    	equ	_ROM_CALL_88
romfunc::AngleChar 	equ	_ROM_CALL_88

;--------------------------------------------------------------
; Function : Line_Token_Throw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Line_Token_Throw 	equ	_ROM_CALL_89
tios::Line_Token_Throw    	equ	_ROM_CALL_89
romfunc::Line_Token_Throw 	equ	_ROM_CALL_89

;--------------------------------------------------------------
; Function : ItemApdRectAngle (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemApdRectAngle 	equ	_ROM_CALL_8A
tios::ItemApdRectAngle    	equ	_ROM_CALL_8A
romfunc::ItemApdRectAngle 	equ	_ROM_CALL_8A

;--------------------------------------------------------------
; Function : MenuClose (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MenuClose 	equ	_ROM_CALL_8B
tios::MenuClose    	equ	_ROM_CALL_8B
romfunc::MenuClose 	equ	_ROM_CALL_8B

;--------------------------------------------------------------
; Function : Seek_Start (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Seek_Start 	equ	_ROM_CALL_8C
tios::Seek_Start    	equ	_ROM_CALL_8C
romfunc::Seek_Start 	equ	_ROM_CALL_8C

;--------------------------------------------------------------
; Function : ReadDateTopStr (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadDateTopStr 	equ	_ROM_CALL_8D
tios::ReadDateTopStr    	equ	_ROM_CALL_8D
romfunc::ReadDateTopStr 	equ	_ROM_CALL_8D

;--------------------------------------------------------------
; Function : ApdFreeDivRead (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ApdFreeDivRead 	equ	_ROM_CALL_8E
tios::ApdFreeDivRead    	equ	_ROM_CALL_8E
romfunc::ApdFreeDivRead 	equ	_ROM_CALL_8E

;--------------------------------------------------------------
; Function : FindFindLine (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FindFindLine 	equ	_ROM_CALL_8F
tios::FindFindLine    	equ	_ROM_CALL_8F
romfunc::FindFindLine 	equ	_ROM_CALL_8F

;--------------------------------------------------------------
; Function : MatrixPushMatrix (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MatrixPushMatrix 	equ	_ROM_CALL_90
tios::MatrixPushMatrix    	equ	_ROM_CALL_90
romfunc::MatrixPushMatrix 	equ	_ROM_CALL_90

;--------------------------------------------------------------
; Function : DialogAdd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DialogAdd 	equ	_ROM_CALL_91
tios::DialogAdd    	equ	_ROM_CALL_91
romfunc::DialogAdd 	equ	_ROM_CALL_91

;--------------------------------------------------------------
; Function : WriteGetAdd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::WriteGetAdd 	equ	_ROM_CALL_92
tios::WriteGetAdd    	equ	_ROM_CALL_92
romfunc::WriteGetAdd 	equ	_ROM_CALL_92

;--------------------------------------------------------------
; Function : BattStartFree (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BattStartFree 	equ	_ROM_CALL_93
tios::BattStartFree    	equ	_ROM_CALL_93
romfunc::BattStartFree 	equ	_ROM_CALL_93

;--------------------------------------------------------------
; Function : PixelCatch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PixelCatch 	equ	_ROM_CALL_94
tios::PixelCatch    	equ	_ROM_CALL_94
romfunc::PixelCatch 	equ	_ROM_CALL_94

;--------------------------------------------------------------
; Function : FilePop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FilePop 	equ	_ROM_CALL_95
tios::FilePop    	equ	_ROM_CALL_95
romfunc::FilePop 	equ	_ROM_CALL_95

;--------------------------------------------------------------
; Function : AllocWriteBox (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AllocWriteBox 	equ	_ROM_CALL_96
tios::AllocWriteBox    	equ	_ROM_CALL_96
romfunc::AllocWriteBox 	equ	_ROM_CALL_96

;--------------------------------------------------------------
; Function : PlotCatch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotCatch 	equ	_ROM_CALL_97
tios::PlotCatch    	equ	_ROM_CALL_97
romfunc::PlotCatch 	equ	_ROM_CALL_97

;--------------------------------------------------------------
; Function : GetFind (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GetFind 	equ	_ROM_CALL_98
tios::GetFind    	equ	_ROM_CALL_98
romfunc::GetFind 	equ	_ROM_CALL_98

;--------------------------------------------------------------
; Function : Alloc_Start_Top_Reset (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Alloc_Start_Top_Reset 	equ	_ROM_CALL_99
tios::Alloc_Start_Top_Reset    	equ	_ROM_CALL_99
romfunc::Alloc_Start_Top_Reset 	equ	_ROM_CALL_99

;--------------------------------------------------------------
; Function : MatrixTopDel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MatrixTopDel 	equ	_ROM_CALL_9A
tios::MatrixTopDel    	equ	_ROM_CALL_9A
romfunc::MatrixTopDel 	equ	_ROM_CALL_9A

;--------------------------------------------------------------
; Function : DrawLink (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DrawLink 	equ	_ROM_CALL_9B
tios::DrawLink    	equ	_ROM_CALL_9B
romfunc::DrawLink 	equ	_ROM_CALL_9B

;--------------------------------------------------------------
; Function : Link_Error (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Link_Error 	equ	_ROM_CALL_9C
tios::Link_Error    	equ	_ROM_CALL_9C
romfunc::Link_Error 	equ	_ROM_CALL_9C

;--------------------------------------------------------------
; Function : Open_Heap (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Open_Heap 	equ	_ROM_CALL_9D
tios::Open_Heap    	equ	_ROM_CALL_9D
romfunc::Open_Heap 	equ	_ROM_CALL_9D

;--------------------------------------------------------------
; Function : RectSubEstack (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RectSubEstack 	equ	_ROM_CALL_9E
tios::RectSubEstack    	equ	_ROM_CALL_9E
romfunc::RectSubEstack 	equ	_ROM_CALL_9E

;--------------------------------------------------------------
; Function : ApdMatrixClock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ApdMatrixClock 	equ	_ROM_CALL_9F
tios::ApdMatrixClock    	equ	_ROM_CALL_9F
romfunc::ApdMatrixClock 	equ	_ROM_CALL_9F

;--------------------------------------------------------------
; Function : BoardRectClose (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BoardRectClose 	equ	_ROM_CALL_A0
tios::BoardRectClose    	equ	_ROM_CALL_A0
romfunc::BoardRectClose 	equ	_ROM_CALL_A0

;--------------------------------------------------------------
; Function : Write_Font_Byte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Write_Font_Byte 	equ	_ROM_CALL_A1
tios::Write_Font_Byte    	equ	_ROM_CALL_A1
romfunc::Write_Font_Byte 	equ	_ROM_CALL_A1

;--------------------------------------------------------------
; Function : SqrtHeapOff (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SqrtHeapOff 	equ	_ROM_CALL_A2
tios::SqrtHeapOff    	equ	_ROM_CALL_A2
romfunc::SqrtHeapOff 	equ	_ROM_CALL_A2

;--------------------------------------------------------------
; Function : Heap_Graph_Byte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Heap_Graph_Byte 	equ	_ROM_CALL_A3
tios::Heap_Graph_Byte    	equ	_ROM_CALL_A3
romfunc::Heap_Graph_Byte 	equ	_ROM_CALL_A3

;--------------------------------------------------------------
; Function : Estack_Line (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Estack_Line 	equ	_ROM_CALL_A4
tios::Estack_Line    	equ	_ROM_CALL_A4
romfunc::Estack_Line 	equ	_ROM_CALL_A4

;--------------------------------------------------------------
; Function : ClipMenuOff (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClipMenuOff 	equ	_ROM_CALL_A5
tios::ClipMenuOff    	equ	_ROM_CALL_A5
romfunc::ClipMenuOff 	equ	_ROM_CALL_A5

;--------------------------------------------------------------
; Function : Pixel_Unlock_Open_Catch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Pixel_Unlock_Open_Catch 	equ	_ROM_CALL_A6
tios::Pixel_Unlock_Open_Catch    	equ	_ROM_CALL_A6
romfunc::Pixel_Unlock_Open_Catch 	equ	_ROM_CALL_A6

;--------------------------------------------------------------
; Function : SymNext (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SymNext 	equ	_ROM_CALL_A7
tios::SymNext    	equ	_ROM_CALL_A7
romfunc::SymNext 	equ	_ROM_CALL_A7

;--------------------------------------------------------------
; Function : VectorFloat (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::VectorFloat 	equ	_ROM_CALL_A8
tios::VectorFloat    	equ	_ROM_CALL_A8
romfunc::VectorFloat 	equ	_ROM_CALL_A8

;--------------------------------------------------------------
; Function : Check_Div (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Check_Div 	equ	_ROM_CALL_A9
tios::Check_Div    	equ	_ROM_CALL_A9
romfunc::Check_Div 	equ	_ROM_CALL_A9

;--------------------------------------------------------------
; Function : DialogItemApd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DialogItemApd 	equ	_ROM_CALL_AA
tios::DialogItemApd    	equ	_ROM_CALL_AA
romfunc::DialogItemApd 	equ	_ROM_CALL_AA

;--------------------------------------------------------------
; Function : TokenQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TokenQueue 	equ	_ROM_CALL_AB
tios::TokenQueue    	equ	_ROM_CALL_AB
romfunc::TokenQueue 	equ	_ROM_CALL_AB

;--------------------------------------------------------------
; Function : Clock_Clip (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Clock_Clip 	equ	_ROM_CALL_AC
tios::Clock_Clip    	equ	_ROM_CALL_AC
romfunc::Clock_Clip 	equ	_ROM_CALL_AC

;--------------------------------------------------------------
; Function : Find_File_Vector_Eval (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Find_File_Vector_Eval 	equ	_ROM_CALL_AD
tios::Find_File_Vector_Eval    	equ	_ROM_CALL_AD
romfunc::Find_File_Vector_Eval 	equ	_ROM_CALL_AD

;--------------------------------------------------------------
; Function : PlotFlush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotFlush 	equ	_ROM_CALL_AE
tios::PlotFlush    	equ	_ROM_CALL_AE
romfunc::PlotFlush 	equ	_ROM_CALL_AE

;--------------------------------------------------------------
; Function : Reset_Check_Byte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Reset_Check_Byte 	equ	_ROM_CALL_AF
tios::Reset_Check_Byte    	equ	_ROM_CALL_AF
romfunc::Reset_Check_Byte 	equ	_ROM_CALL_AF

;--------------------------------------------------------------
; Function : VectorCatchApd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::VectorCatchApd 	equ	_ROM_CALL_B0
tios::VectorCatchApd    	equ	_ROM_CALL_B0
romfunc::VectorCatchApd 	equ	_ROM_CALL_B0

;--------------------------------------------------------------
; Function : RecvLineCopyDel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::RecvLineCopyDel 	equ	_ROM_CALL_B1
tios::RecvLineCopyDel    	equ	_ROM_CALL_B1
romfunc::RecvLineCopyDel 	equ	_ROM_CALL_B1

;--------------------------------------------------------------
; Function : EvalStartEvent (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EvalStartEvent 	equ	_ROM_CALL_B2
tios::EvalStartEvent    	equ	_ROM_CALL_B2
romfunc::EvalStartEvent 	equ	_ROM_CALL_B2

;--------------------------------------------------------------
; Function : PushHeapKey (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PushHeapKey 	equ	_ROM_CALL_B3
tios::PushHeapKey    	equ	_ROM_CALL_B3
romfunc::PushHeapKey 	equ	_ROM_CALL_B3

;--------------------------------------------------------------
; Function : Reset_Item (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Reset_Item 	equ	_ROM_CALL_B4
tios::Reset_Item    	equ	_ROM_CALL_B4
romfunc::Reset_Item 	equ	_ROM_CALL_B4

;--------------------------------------------------------------
; Function : GraphSymApd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GraphSymApd 	equ	_ROM_CALL_B5
tios::GraphSymApd    	equ	_ROM_CALL_B5
romfunc::GraphSymApd 	equ	_ROM_CALL_B5

;--------------------------------------------------------------
; Function : Box_Cat_Key (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Box_Cat_Key 	equ	_ROM_CALL_B6
tios::Box_Cat_Key    	equ	_ROM_CALL_B6
romfunc::Box_Cat_Key 	equ	_ROM_CALL_B6

;--------------------------------------------------------------
; Function : Time_Cat (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Time_Cat 	equ	_ROM_CALL_B7
tios::Time_Cat    	equ	_ROM_CALL_B7
romfunc::Time_Cat 	equ	_ROM_CALL_B7

;--------------------------------------------------------------
; Function : MemDelError (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MemDelError 	equ	_ROM_CALL_B8
tios::MemDelError    	equ	_ROM_CALL_B8
romfunc::MemDelError 	equ	_ROM_CALL_B8

;--------------------------------------------------------------
; Function : DialogPlot (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DialogPlot 	equ	_ROM_CALL_B9
tios::DialogPlot    	equ	_ROM_CALL_B9
romfunc::DialogPlot 	equ	_ROM_CALL_B9

;--------------------------------------------------------------
; Function : PlotAllocStop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotAllocStop 	equ	_ROM_CALL_BA
tios::PlotAllocStop    	equ	_ROM_CALL_BA
romfunc::PlotAllocStop 	equ	_ROM_CALL_BA

;--------------------------------------------------------------
; Function : FindPushAdd (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FindPushAdd 	equ	_ROM_CALL_BB
tios::FindPushAdd    	equ	_ROM_CALL_BB
romfunc::FindPushAdd 	equ	_ROM_CALL_BB

;--------------------------------------------------------------
; Function : ListChar (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ListChar 	equ	_ROM_CALL_BC
tios::ListChar    	equ	_ROM_CALL_BC
romfunc::ListChar 	equ	_ROM_CALL_BC

;--------------------------------------------------------------
; Function : DrawAngle (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DrawAngle 	equ	_ROM_CALL_BD
tios::DrawAngle    	equ	_ROM_CALL_BD
romfunc::DrawAngle 	equ	_ROM_CALL_BD

;--------------------------------------------------------------
; Function : Add_Set (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Add_Set 	equ	_ROM_CALL_BE
tios::Add_Set    	equ	_ROM_CALL_BE
romfunc::Add_Set 	equ	_ROM_CALL_BE

;--------------------------------------------------------------
; Function : AddFontGraphMul (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddFontGraphMul 	equ	_ROM_CALL_BF
tios::AddFontGraphMul    	equ	_ROM_CALL_BF
romfunc::AddFontGraphMul 	equ	_ROM_CALL_BF

;--------------------------------------------------------------
; Function : Send_Add_Item (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Send_Add_Item 	equ	_ROM_CALL_C0
tios::Send_Add_Item    	equ	_ROM_CALL_C0
romfunc::Send_Add_Item 	equ	_ROM_CALL_C0

;--------------------------------------------------------------
; Function : Plot_File (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Plot_File 	equ	_ROM_CALL_C1
tios::Plot_File    	equ	_ROM_CALL_C1
romfunc::Plot_File 	equ	_ROM_CALL_C1

;--------------------------------------------------------------
; Function : ResetMode (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ResetMode 	equ	_ROM_CALL_C2
tios::ResetMode    	equ	_ROM_CALL_C2
romfunc::ResetMode 	equ	_ROM_CALL_C2

;--------------------------------------------------------------
; Function : PushAddPixel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PushAddPixel 	equ	_ROM_CALL_C3
tios::PushAddPixel    	equ	_ROM_CALL_C3
romfunc::PushAddPixel 	equ	_ROM_CALL_C3

;--------------------------------------------------------------
; Function : FontClockQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FontClockQueue 	equ	_ROM_CALL_C4
tios::FontClockQueue    	equ	_ROM_CALL_C4
romfunc::FontClockQueue 	equ	_ROM_CALL_C4

;--------------------------------------------------------------
; Function : ResetFind (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ResetFind 	equ	_ROM_CALL_C5
tios::ResetFind    	equ	_ROM_CALL_C5
romfunc::ResetFind 	equ	_ROM_CALL_C5

;--------------------------------------------------------------
; Function : SeekSymItem (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SeekSymItem 	equ	_ROM_CALL_C6
tios::SeekSymItem    	equ	_ROM_CALL_C6
romfunc::SeekSymItem 	equ	_ROM_CALL_C6

;--------------------------------------------------------------
; Function : BoardWriteDate (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::BoardWriteDate 	equ	_ROM_CALL_C7
tios::BoardWriteDate    	equ	_ROM_CALL_C7
romfunc::BoardWriteDate 	equ	_ROM_CALL_C7

;--------------------------------------------------------------
; Function : TimeSym (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimeSym 	equ	_ROM_CALL_C8
tios::TimeSym    	equ	_ROM_CALL_C8
romfunc::TimeSym 	equ	_ROM_CALL_C8

;--------------------------------------------------------------
; Function : Date_Fill_Off (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Date_Fill_Off 	equ	_ROM_CALL_C9
tios::Date_Fill_Off    	equ	_ROM_CALL_C9
romfunc::Date_Fill_Off 	equ	_ROM_CALL_C9

;--------------------------------------------------------------
; Function : Top_Del_Open (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Top_Del_Open 	equ	_ROM_CALL_CA
tios::Top_Del_Open    	equ	_ROM_CALL_CA
romfunc::Top_Del_Open 	equ	_ROM_CALL_CA

;--------------------------------------------------------------
; Function : LockTime (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LockTime 	equ	_ROM_CALL_CB
tios::LockTime    	equ	_ROM_CALL_CB
romfunc::LockTime 	equ	_ROM_CALL_CB

;--------------------------------------------------------------
; Function : Div_Lock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Div_Lock 	equ	_ROM_CALL_CC
tios::Div_Lock    	equ	_ROM_CALL_CC
romfunc::Div_Lock 	equ	_ROM_CALL_CC

;--------------------------------------------------------------
; Function : TopReset (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TopReset 	equ	_ROM_CALL_CD
tios::TopReset    	equ	_ROM_CALL_CD
romfunc::TopReset 	equ	_ROM_CALL_CD

;--------------------------------------------------------------
; Function : ClockStopSqrt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClockStopSqrt 	equ	_ROM_CALL_CE
tios::ClockStopSqrt    	equ	_ROM_CALL_CE
romfunc::ClockStopSqrt 	equ	_ROM_CALL_CE

;--------------------------------------------------------------
; Function : TimerDateBoardTimer (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimerDateBoardTimer 	equ	_ROM_CALL_CF
tios::TimerDateBoardTimer    	equ	_ROM_CALL_CF
romfunc::TimerDateBoardTimer 	equ	_ROM_CALL_CF

;--------------------------------------------------------------
; Function : PowerSend (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PowerSend 	equ	_ROM_CALL_D0
tios::PowerSend    	equ	_ROM_CALL_D0
romfunc::PowerSend 	equ	_ROM_CALL_D0

;--------------------------------------------------------------
; Function : CatPlot (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CatPlot 	equ	_ROM_CALL_D1
tios::CatPlot    	equ	_ROM_CALL_D1
romfunc::CatPlot 	equ	_ROM_CALL_D1

;--------------------------------------------------------------
; Function : AddListLine (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddListLine 	equ	_ROM_CALL_D2
tios::AddListLine    	equ	_ROM_CALL_D2
romfunc::AddListLine 	equ	_ROM_CALL_D2

;--------------------------------------------------------------
; Function : Mem_Rect (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Mem_Rect 	equ	_ROM_CALL_D3
tios::Mem_Rect    	equ	_ROM_CALL_D3
romfunc::Mem_Rect 	equ	_ROM_CALL_D3

;--------------------------------------------------------------
; Function : Sym_Timer_Token (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Sym_Timer_Token 	equ	_ROM_CALL_D4
tios::Sym_Timer_Token    	equ	_ROM_CALL_D4
romfunc::Sym_Timer_Token 	equ	_ROM_CALL_D4

;--------------------------------------------------------------
; Function : Error_Event_Graph_Add (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Error_Event_Graph_Add 	equ	_ROM_CALL_D5
tios::Error_Event_Graph_Add    	equ	_ROM_CALL_D5
romfunc::Error_Event_Graph_Add 	equ	_ROM_CALL_D5

;--------------------------------------------------------------
; Function : CatchVector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CatchVector 	equ	_ROM_CALL_D6
tios::CatchVector    	equ	_ROM_CALL_D6
romfunc::CatchVector 	equ	_ROM_CALL_D6

;--------------------------------------------------------------
; Function : MatrixTop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MatrixTop 	equ	_ROM_CALL_D7
tios::MatrixTop    	equ	_ROM_CALL_D7
romfunc::MatrixTop 	equ	_ROM_CALL_D7

;--------------------------------------------------------------
; Function : Mem_Sym (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Mem_Sym 	equ	_ROM_CALL_D8
tios::Mem_Sym    	equ	_ROM_CALL_D8
romfunc::Mem_Sym 	equ	_ROM_CALL_D8

;--------------------------------------------------------------
; Function : Key_Fill (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Key_Fill 	equ	_ROM_CALL_D9
tios::Key_Fill    	equ	_ROM_CALL_D9
romfunc::Key_Fill 	equ	_ROM_CALL_D9

;--------------------------------------------------------------
; Function : MatrixOpenByte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MatrixOpenByte 	equ	_ROM_CALL_DA
tios::MatrixOpenByte    	equ	_ROM_CALL_DA
romfunc::MatrixOpenByte 	equ	_ROM_CALL_DA

;--------------------------------------------------------------
; Function : SetClipQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SetClipQueue 	equ	_ROM_CALL_DB
tios::SetClipQueue    	equ	_ROM_CALL_DB
romfunc::SetClipQueue 	equ	_ROM_CALL_DB

;--------------------------------------------------------------
; Function : Set_Timer_Set (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Set_Timer_Set 	equ	_ROM_CALL_DC
tios::Set_Timer_Set    	equ	_ROM_CALL_DC
romfunc::Set_Timer_Set 	equ	_ROM_CALL_DC

;--------------------------------------------------------------
; Function : EventQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EventQueue 	equ	_ROM_CALL_DD
tios::EventQueue    	equ	_ROM_CALL_DD
romfunc::EventQueue 	equ	_ROM_CALL_DD

;--------------------------------------------------------------
; Function : Get_Add (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Get_Add 	equ	_ROM_CALL_DE
tios::Get_Add    	equ	_ROM_CALL_DE
romfunc::Get_Add 	equ	_ROM_CALL_DE

;--------------------------------------------------------------
; Function : Next_Throw_Sub (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Next_Throw_Sub 	equ	_ROM_CALL_DF
tios::Next_Throw_Sub    	equ	_ROM_CALL_DF
romfunc::Next_Throw_Sub 	equ	_ROM_CALL_DF

;--------------------------------------------------------------
; Function : ResetTokenMatrix (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ResetTokenMatrix 	equ	_ROM_CALL_E0
tios::ResetTokenMatrix    	equ	_ROM_CALL_E0
romfunc::ResetTokenMatrix 	equ	_ROM_CALL_E0

;--------------------------------------------------------------
; Function : Catch_Mul (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Catch_Mul 	equ	_ROM_CALL_E1
tios::Catch_Mul    	equ	_ROM_CALL_E1
romfunc::Catch_Mul 	equ	_ROM_CALL_E1

;--------------------------------------------------------------
; Function : ClockWritePower (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClockWritePower 	equ	_ROM_CALL_E2
tios::ClockWritePower    	equ	_ROM_CALL_E2
romfunc::ClockWritePower 	equ	_ROM_CALL_E2

;--------------------------------------------------------------
; Function : OffMatrixSet (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::OffMatrixSet 	equ	_ROM_CALL_E3
tios::OffMatrixSet    	equ	_ROM_CALL_E3
romfunc::OffMatrixSet 	equ	_ROM_CALL_E3

;--------------------------------------------------------------
; Function : ThrowDivAddTop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ThrowDivAddTop 	equ	_ROM_CALL_E4
tios::ThrowDivAddTop    	equ	_ROM_CALL_E4
romfunc::ThrowDivAddTop 	equ	_ROM_CALL_E4

;--------------------------------------------------------------
; Function : KeyCatQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::KeyCatQueue 	equ	_ROM_CALL_E5
tios::KeyCatQueue    	equ	_ROM_CALL_E5
romfunc::KeyCatQueue 	equ	_ROM_CALL_E5

;--------------------------------------------------------------
; Function : FreeMemSendStr (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FreeMemSendStr 	equ	_ROM_CALL_E6
tios::FreeMemSendStr    	equ	_ROM_CALL_E6
romfunc::FreeMemSendStr 	equ	_ROM_CALL_E6

;--------------------------------------------------------------
; Function : MatrixBoard (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MatrixBoard 	equ	_ROM_CALL_E7
tios::MatrixBoard    	equ	_ROM_CALL_E7
romfunc::MatrixBoard 	equ	_ROM_CALL_E7

;--------------------------------------------------------------
; Function : ClipTop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClipTop 	equ	_ROM_CALL_E8
tios::ClipTop    	equ	_ROM_CALL_E8
romfunc::ClipTop 	equ	_ROM_CALL_E8

;--------------------------------------------------------------
; Function : PopResetThrow (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PopResetThrow 	equ	_ROM_CALL_E9
tios::PopResetThrow    	equ	_ROM_CALL_E9
romfunc::PopResetThrow 	equ	_ROM_CALL_E9

;--------------------------------------------------------------
; Function : StartError (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StartError 	equ	_ROM_CALL_EA
tios::StartError    	equ	_ROM_CALL_EA
romfunc::StartError 	equ	_ROM_CALL_EA

;--------------------------------------------------------------
; Function : ItemErrorParseList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemErrorParseList 	equ	_ROM_CALL_EB
tios::ItemErrorParseList    	equ	_ROM_CALL_EB
romfunc::ItemErrorParseList 	equ	_ROM_CALL_EB

;--------------------------------------------------------------
; Function : WriteMenuPop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::WriteMenuPop 	equ	_ROM_CALL_EC
tios::WriteMenuPop    	equ	_ROM_CALL_EC
romfunc::WriteMenuPop 	equ	_ROM_CALL_EC

;--------------------------------------------------------------
; Function : ParseCatchListDraw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ParseCatchListDraw 	equ	_ROM_CALL_ED
tios::ParseCatchListDraw    	equ	_ROM_CALL_ED
romfunc::ParseCatchListDraw 	equ	_ROM_CALL_ED

;--------------------------------------------------------------
; Function : ThrowFill (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ThrowFill 	equ	_ROM_CALL_EE
tios::ThrowFill    	equ	_ROM_CALL_EE
romfunc::ThrowFill 	equ	_ROM_CALL_EE

;--------------------------------------------------------------
; Function : CharApdTimeCat (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CharApdTimeCat 	equ	_ROM_CALL_EF
tios::CharApdTimeCat    	equ	_ROM_CALL_EF
romfunc::CharApdTimeCat 	equ	_ROM_CALL_EF

;--------------------------------------------------------------
; Function : Catch_Apd_Mem_Estack (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Catch_Apd_Mem_Estack 	equ	_ROM_CALL_F0
tios::Catch_Apd_Mem_Estack    	equ	_ROM_CALL_F0
romfunc::Catch_Apd_Mem_Estack 	equ	_ROM_CALL_F0

;--------------------------------------------------------------
; Function : Mul_Del_Fill (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Mul_Del_Fill 	equ	_ROM_CALL_F1
tios::Mul_Del_Fill    	equ	_ROM_CALL_F1
romfunc::Mul_Del_Fill 	equ	_ROM_CALL_F1

;--------------------------------------------------------------
; Function : Add_Font_Draw (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Add_Font_Draw 	equ	_ROM_CALL_F2
tios::Add_Font_Draw    	equ	_ROM_CALL_F2
romfunc::Add_Font_Draw 	equ	_ROM_CALL_F2

;--------------------------------------------------------------
; Function : Box_Check_Event_File (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Box_Check_Event_File 	equ	_ROM_CALL_F3
tios::Box_Check_Event_File    	equ	_ROM_CALL_F3
romfunc::Box_Check_Event_File 	equ	_ROM_CALL_F3

;--------------------------------------------------------------
; Function : LenRecvBox (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LenRecvBox 	equ	_ROM_CALL_F4
tios::LenRecvBox    	equ	_ROM_CALL_F4
romfunc::LenRecvBox 	equ	_ROM_CALL_F4

;--------------------------------------------------------------
; Function : FindMenu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FindMenu 	equ	_ROM_CALL_F5
tios::FindMenu    	equ	_ROM_CALL_F5
romfunc::FindMenu 	equ	_ROM_CALL_F5

;--------------------------------------------------------------
; Function : ClockStopDialogSeek (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClockStopDialogSeek 	equ	_ROM_CALL_F6
tios::ClockStopDialogSeek    	equ	_ROM_CALL_F6
romfunc::ClockStopDialogSeek 	equ	_ROM_CALL_F6

;--------------------------------------------------------------
; Function : Get_Check (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Get_Check 	equ	_ROM_CALL_F7
tios::Get_Check    	equ	_ROM_CALL_F7
romfunc::Get_Check 	equ	_ROM_CALL_F7

;--------------------------------------------------------------
; Function : Close_Alloc_Date (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Close_Alloc_Date 	equ	_ROM_CALL_F8
tios::Close_Alloc_Date    	equ	_ROM_CALL_F8
romfunc::Close_Alloc_Date 	equ	_ROM_CALL_F8

;--------------------------------------------------------------
; Function : LenParseTopPower (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LenParseTopPower 	equ	_ROM_CALL_F9
tios::LenParseTopPower    	equ	_ROM_CALL_F9
romfunc::LenParseTopPower 	equ	_ROM_CALL_F9

;--------------------------------------------------------------
; Function : ClipResetLockPush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClipResetLockPush 	equ	_ROM_CALL_FA
tios::ClipResetLockPush    	equ	_ROM_CALL_FA
romfunc::ClipResetLockPush 	equ	_ROM_CALL_FA

;--------------------------------------------------------------
; Function : PlotUnlock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotUnlock 	equ	_ROM_CALL_FB
tios::PlotUnlock    	equ	_ROM_CALL_FB
romfunc::PlotUnlock 	equ	_ROM_CALL_FB

;--------------------------------------------------------------
; Function : SendSqrtStart (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::SendSqrtStart 	equ	_ROM_CALL_FC
tios::SendSqrtStart    	equ	_ROM_CALL_FC
romfunc::SendSqrtStart 	equ	_ROM_CALL_FC

;--------------------------------------------------------------
; Function : Open_Push (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Open_Push 	equ	_ROM_CALL_FD
tios::Open_Push    	equ	_ROM_CALL_FD
romfunc::Open_Push 	equ	_ROM_CALL_FD

;--------------------------------------------------------------
; Function : CopySqrtRecv (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CopySqrtRecv 	equ	_ROM_CALL_FE
tios::CopySqrtRecv    	equ	_ROM_CALL_FE
romfunc::CopySqrtRecv 	equ	_ROM_CALL_FE

;--------------------------------------------------------------
; Function : AddSqrt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddSqrt 	equ	_ROM_CALL_FF
tios::AddSqrt    	equ	_ROM_CALL_FF
romfunc::AddSqrt 	equ	_ROM_CALL_FF

;--------------------------------------------------------------
; Function : Box_Seek (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Box_Seek 	equ	_ROM_CALL_100
tios::Box_Seek    	equ	_ROM_CALL_100
romfunc::Box_Seek 	equ	_ROM_CALL_100

;--------------------------------------------------------------
; Function : Unlock_Menu_Len (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Unlock_Menu_Len 	equ	_ROM_CALL_101
tios::Unlock_Menu_Len    	equ	_ROM_CALL_101
romfunc::Unlock_Menu_Len 	equ	_ROM_CALL_101

;--------------------------------------------------------------
; Function : Mode_Rect_Add_Check (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Mode_Rect_Add_Check 	equ	_ROM_CALL_102
tios::Mode_Rect_Add_Check    	equ	_ROM_CALL_102
romfunc::Mode_Rect_Add_Check 	equ	_ROM_CALL_102

;--------------------------------------------------------------
; Function : Batt_Box (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Batt_Box 	equ	_ROM_CALL_103
tios::Batt_Box    	equ	_ROM_CALL_103
romfunc::Batt_Box 	equ	_ROM_CALL_103

;--------------------------------------------------------------
; Function : DateMenu (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DateMenu 	equ	_ROM_CALL_104
tios::DateMenu    	equ	_ROM_CALL_104
romfunc::DateMenu 	equ	_ROM_CALL_104

;--------------------------------------------------------------
; Function : AnglePowerReadLock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AnglePowerReadLock 	equ	_ROM_CALL_105
tios::AnglePowerReadLock    	equ	_ROM_CALL_105
romfunc::AnglePowerReadLock 	equ	_ROM_CALL_105

;--------------------------------------------------------------
; Function : ReadAlloc (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadAlloc 	equ	_ROM_CALL_106
tios::ReadAlloc    	equ	_ROM_CALL_106
romfunc::ReadAlloc 	equ	_ROM_CALL_106

;--------------------------------------------------------------
; Function : TimerReadBox (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimerReadBox 	equ	_ROM_CALL_107
tios::TimerReadBox    	equ	_ROM_CALL_107
romfunc::TimerReadBox 	equ	_ROM_CALL_107

;--------------------------------------------------------------
; Function : Read_Copy_Catch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Read_Copy_Catch 	equ	_ROM_CALL_108
tios::Read_Copy_Catch    	equ	_ROM_CALL_108
romfunc::Read_Copy_Catch 	equ	_ROM_CALL_108

;--------------------------------------------------------------
; Function : LinkTop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LinkTop 	equ	_ROM_CALL_109
tios::LinkTop    	equ	_ROM_CALL_109
romfunc::LinkTop 	equ	_ROM_CALL_109

;--------------------------------------------------------------
; Function : Catch_Vector_Read_Fill (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Catch_Vector_Read_Fill 	equ	_ROM_CALL_10A
tios::Catch_Vector_Read_Fill    	equ	_ROM_CALL_10A
romfunc::Catch_Vector_Read_Fill 	equ	_ROM_CALL_10A

;--------------------------------------------------------------
; Function : AddQueueList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::AddQueueList 	equ	_ROM_CALL_10B
tios::AddQueueList    	equ	_ROM_CALL_10B
romfunc::AddQueueList 	equ	_ROM_CALL_10B

;--------------------------------------------------------------
; Function : ItemSetTop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ItemSetTop 	equ	_ROM_CALL_10C
tios::ItemSetTop    	equ	_ROM_CALL_10C
romfunc::ItemSetTop 	equ	_ROM_CALL_10C

;--------------------------------------------------------------
; Function : StrParseSet (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StrParseSet 	equ	_ROM_CALL_10D
tios::StrParseSet    	equ	_ROM_CALL_10D
romfunc::StrParseSet 	equ	_ROM_CALL_10D

;--------------------------------------------------------------
; Function : PopPixel (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PopPixel 	equ	_ROM_CALL_10E
tios::PopPixel    	equ	_ROM_CALL_10E
romfunc::PopPixel 	equ	_ROM_CALL_10E

;--------------------------------------------------------------
; Function : ThrowFloatCatch (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ThrowFloatCatch 	equ	_ROM_CALL_10F
tios::ThrowFloatCatch    	equ	_ROM_CALL_10F
romfunc::ThrowFloatCatch 	equ	_ROM_CALL_10F

;--------------------------------------------------------------
; Function : FontBoard (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FontBoard 	equ	_ROM_CALL_110
tios::FontBoard    	equ	_ROM_CALL_110
romfunc::FontBoard 	equ	_ROM_CALL_110

;--------------------------------------------------------------
; Function : ErrorEstack (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ErrorEstack 	equ	_ROM_CALL_111
tios::ErrorEstack    	equ	_ROM_CALL_111
romfunc::ErrorEstack 	equ	_ROM_CALL_111

;--------------------------------------------------------------
; Function : Event_Estack (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Event_Estack 	equ	_ROM_CALL_112
tios::Event_Estack    	equ	_ROM_CALL_112
romfunc::Event_Estack 	equ	_ROM_CALL_112

;--------------------------------------------------------------
; Function : TimeFindBoard (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TimeFindBoard 	equ	_ROM_CALL_113
tios::TimeFindBoard    	equ	_ROM_CALL_113
romfunc::TimeFindBoard 	equ	_ROM_CALL_113

;--------------------------------------------------------------
; Function : PlotWriteFlush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PlotWriteFlush 	equ	_ROM_CALL_114
tios::PlotWriteFlush    	equ	_ROM_CALL_114
romfunc::PlotWriteFlush 	equ	_ROM_CALL_114

;--------------------------------------------------------------
; Function : Clock_Pop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Clock_Pop 	equ	_ROM_CALL_115
tios::Clock_Pop    	equ	_ROM_CALL_115
romfunc::Clock_Pop 	equ	_ROM_CALL_115

;--------------------------------------------------------------
; Function : Add_Date_Seek (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Add_Date_Seek 	equ	_ROM_CALL_116
tios::Add_Date_Seek    	equ	_ROM_CALL_116
romfunc::Add_Date_Seek 	equ	_ROM_CALL_116

;--------------------------------------------------------------
; Function : CharThrowBoard (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::CharThrowBoard 	equ	_ROM_CALL_117
tios::CharThrowBoard    	equ	_ROM_CALL_117
romfunc::CharThrowBoard 	equ	_ROM_CALL_117

;--------------------------------------------------------------
; Function : Float_Menu_Sqrt (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Float_Menu_Sqrt 	equ	_ROM_CALL_118
tios::Float_Menu_Sqrt    	equ	_ROM_CALL_118
romfunc::Float_Menu_Sqrt 	equ	_ROM_CALL_118

;--------------------------------------------------------------
; Function : KeyVector (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::KeyVector 	equ	_ROM_CALL_119
tios::KeyVector    	equ	_ROM_CALL_119
romfunc::KeyVector 	equ	_ROM_CALL_119

;--------------------------------------------------------------
; Function : Cat_Del (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Cat_Del 	equ	_ROM_CALL_11A
tios::Cat_Del    	equ	_ROM_CALL_11A
romfunc::Cat_Del 	equ	_ROM_CALL_11A

;--------------------------------------------------------------
; Function : FloatDialogMul (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::FloatDialogMul 	equ	_ROM_CALL_11B
tios::FloatDialogMul    	equ	_ROM_CALL_11B
romfunc::FloatDialogMul 	equ	_ROM_CALL_11B

;--------------------------------------------------------------
; Function : StopStop (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::StopStop 	equ	_ROM_CALL_11C
tios::StopStop    	equ	_ROM_CALL_11C
romfunc::StopStop 	equ	_ROM_CALL_11C

;--------------------------------------------------------------
; Function : WriteFlush (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::WriteFlush 	equ	_ROM_CALL_11D
tios::WriteFlush    	equ	_ROM_CALL_11D
romfunc::WriteFlush 	equ	_ROM_CALL_11D

;--------------------------------------------------------------
; Function : LineStr (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LineStr 	equ	_ROM_CALL_11E
tios::LineStr    	equ	_ROM_CALL_11E
romfunc::LineStr 	equ	_ROM_CALL_11E

;--------------------------------------------------------------
; Function : MulSeek (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::MulSeek 	equ	_ROM_CALL_11F
tios::MulSeek    	equ	_ROM_CALL_11F
romfunc::MulSeek 	equ	_ROM_CALL_11F

;--------------------------------------------------------------
; Function : DelGetPlot (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::DelGetPlot 	equ	_ROM_CALL_120
tios::DelGetPlot    	equ	_ROM_CALL_120
romfunc::DelGetPlot 	equ	_ROM_CALL_120

;--------------------------------------------------------------
; Function : LineBattList (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::LineBattList 	equ	_ROM_CALL_121
tios::LineBattList    	equ	_ROM_CALL_121
romfunc::LineBattList 	equ	_ROM_CALL_121

;--------------------------------------------------------------
; Function : ClockLen (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ClockLen 	equ	_ROM_CALL_122
tios::ClockLen    	equ	_ROM_CALL_122
romfunc::ClockLen 	equ	_ROM_CALL_122

;--------------------------------------------------------------
; Function : PixelByte (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PixelByte 	equ	_ROM_CALL_123
tios::PixelByte    	equ	_ROM_CALL_123
romfunc::PixelByte 	equ	_ROM_CALL_123

;--------------------------------------------------------------
; Function : GraphListThrow (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::GraphListThrow 	equ	_ROM_CALL_124
tios::GraphListThrow    	equ	_ROM_CALL_124
romfunc::GraphListThrow 	equ	_ROM_CALL_124

;--------------------------------------------------------------
; Function : QueueTimer (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::QueueTimer 	equ	_ROM_CALL_125
tios::QueueTimer    	equ	_ROM_CALL_125
romfunc::QueueTimer 	equ	_ROM_CALL_125

;--------------------------------------------------------------
; Function : Send_Throw_Recv_Clock (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Send_Throw_Recv_Clock 	equ	_ROM_CALL_126
tios::Send_Throw_Recv_Clock    	equ	_ROM_CALL_126
romfunc::Send_Throw_Recv_Clock 	equ	_ROM_CALL_126

;--------------------------------------------------------------
; Function : EstackSend (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::EstackSend 	equ	_ROM_CALL_127
tios::EstackSend    	equ	_ROM_CALL_127
romfunc::EstackSend 	equ	_ROM_CALL_127

;--------------------------------------------------------------
; Function : Recv_Matrix_Eval (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Recv_Matrix_Eval 	equ	_ROM_CALL_128
tios::Recv_Matrix_Eval    	equ	_ROM_CALL_128
romfunc::Recv_Matrix_Eval 	equ	_ROM_CALL_128

;--------------------------------------------------------------
; Function : PowerRectRecvBoard (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::PowerRectRecvBoard 	equ	_ROM_CALL_129
tios::PowerRectRecvBoard    	equ	_ROM_CALL_129
romfunc::PowerRectRecvBoard 	equ	_ROM_CALL_129

;--------------------------------------------------------------
; Function : TopQueue (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::TopQueue 	equ	_ROM_CALL_12A
tios::TopQueue    	equ	_ROM_CALL_12A
romfunc::TopQueue 	equ	_ROM_CALL_12A

;--------------------------------------------------------------
; Function : ReadToken (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::ReadToken 	equ	_ROM_CALL_12B
tios::ReadToken    	equ	_ROM_CALL_12B
romfunc::ReadToken 	equ	_ROM_CALL_12B

;--------------------------------------------------------------
; Function : Unlock_Send_Str (  )
;
; Use : 
;
;Input> 
;Out>   
;--------------------------------------------------------------
doorsos::Unlock_Send_Str 	equ	_ROM_CALL_12C
tios::Unlock_Send_Str    	equ	_ROM_CALL_12C
romfunc::Unlock_Send_Str 	equ	_ROM_CALL_12C

