object MainForm: TMainForm
  Left = 411
  Top = 182
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Morvane'
  ClientHeight = 171
  ClientWidth = 211
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 209
    Height = 169
    TabOrder = 0
    object Label1: TLabel
      Left = 8
      Top = 8
      Width = 50
      Height = 13
      Caption = 'Uhrzeiten:'
    end
    object StartButton: TButton
      Left = 14
      Top = 136
      Width = 75
      Height = 21
      Caption = 'Start'
      TabOrder = 0
      OnClick = StartButtonClick
    end
    object StopButton: TButton
      Left = 94
      Top = 136
      Width = 75
      Height = 21
      Caption = 'Stop'
      Enabled = False
      TabOrder = 1
      OnClick = StopButtonClick
    end
    object TimeListBox: TListBox
      Left = 8
      Top = 24
      Width = 105
      Height = 97
      ItemHeight = 13
      TabOrder = 2
    end
    object AddButton: TButton
      Left = 120
      Top = 24
      Width = 75
      Height = 21
      Caption = 'Add'
      TabOrder = 3
      OnClick = AddButtonClick
    end
    object DelButton: TButton
      Left = 120
      Top = 48
      Width = 75
      Height = 21
      Caption = 'Del'
      TabOrder = 4
      OnClick = DelButtonClick
    end
    object TimeEdit: TEdit
      Left = 120
      Top = 72
      Width = 73
      Height = 21
      TabOrder = 5
      Text = 'HH:MM'
    end
  end
  object Timer: TTimer
    Enabled = False
    Interval = 60000
    OnTimer = TimerTimer
  end
end
