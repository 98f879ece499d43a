' The saved settings of frmMain's owner-drawn button, read when the window is built.
' Keys and order are the button's own; values left at their defaults are not written.
Begin XPButton XPButton1
   Caption         =   "程序主页"
   BackStyle       =   2
   BeginProperty Font
      Name            =   "宋体"
      Size            =   9
      Weight          =   400
      Bold            =   0
      Italic          =   0
      Underline       =   0
      Strikethrough   =   0
   EndProperty
   Mode            =   0
   Value           =   0
   cBack           =   &H8000000F&
   mPointer        =   99
   mIcon           =   "hand.cur"
End
