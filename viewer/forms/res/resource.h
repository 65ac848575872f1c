// Resource and command numbers of mirel's windows.
#pragma once

// Menus and accelerators
#define IDR_MAINMENU 100
#define IDR_ACCEL 101

// Commands of the main window (menu items and tool buttons)
#define CM_LOAD1 1001          // menload1 / TBload1 (Tag 1)
#define CM_LOAD2 1002          // menload2: does nothing
#define CM_SAVE 1003           // mensave / TBsave
#define CM_CLOSE 1004          // menclose
#define CM_CLIPBRD 1005        // menClipbrd / TBclip
#define CM_CONFIG 1010         // menconfig / TBConfig
#define CM_CONFIGSAVE 1011     // menconfigsave
#define CM_CONFIGLOADAS 1012   // menconfigloadas
#define CM_CONFIGSAVEAS 1013   // menconfigsaveas
#define CM_ENFLAT 1020         // menenflat / TBenflat
#define CM_ENLAND 1021         // menenland / TBenland
#define CM_CARTESIAN 1022      // mencartesian / TBcartesian
#define CM_CYLINDRICAL 1023    // mencylindrical / TBcylindrical
#define CM_ENGRAPH 1024        // menengraph / TBengraph
#define CM_ENSCATTER 1025      // menenscatter / TBenscatter
#define CM_ENPANEL 1026        // menenpanel / TBenpanel
#define CM_ENVECTOR 1027       // menenvector / TBenvector
#define CM_ENTOKO 1028         // menentoko / TBentoko
#define CM_ENAXIS 1029         // menenaxis / TBenaxis
#define CM_ENGRID 1030         // menengrid / TBengrid
#define CM_ENPOINT 1031        // menenpoint / TBenpoint
#define CM_ENLEGEND 1032       // menenlegend
#define CM_ENLABEL 1033        // menenlabel
#define CM_REDRAW 1040         // menredraw / TBRedraw
#define CM_RELOAD 1041         // menreload / TBReload (Tag 0)
#define CM_HELP 1050           // menhelp / TBHelp
#define CM_VERSION 1051        // menversion

// Child windows of the main window
#define IDC_STATUSBAR1 2001
#define IDC_SCROLLBOX1 2002
#define IDC_TOOLBAR1 2011
#define IDC_TOOLBAR2 2012
#define IDC_TOOLBAR3 2013
#define IDC_TOOLBAR4 2014
#define IDC_TOOLBAR5 2015
#define IDC_CBMODE 2021
#define IDC_SESIZE 2022
#define IDC_SESIZE_UD 2023
#define IDC_EDV 2024
#define IDC_EDH 2025

// Batch dialog (dlgAVI)
#define IDD_DLGAVI 300
#define IDC_SAVELIST 301
#define IDC_SORTLIST 302
#define IDC_LISTUP 303
#define IDC_LISTDOWN 304
#define IDC_ADDLIST 305
#define IDC_DELETELIST 306
#define IDC_MAKEBMP 307
#define IDC_SEFRAMERATE 308
#define IDC_SEFRAMERATE_UD 309
#define IDC_CBAVISIZE 310
#define IDC_SEAVIWITDH 311
#define IDC_SEAVIWITDH_UD 312
#define IDC_SEAVIHEIGHT 313
#define IDC_SEAVIHEIGHT_UD 314
#define IDC_MAKEAVI 315
#define IDC_LABEL_RATE 316
#define IDC_LABEL_W 317
#define IDC_LABEL_H 318
#define IDC_LABEL_PX 319

// About box
#define IDD_ABOUTBOX 400
#define IDC_PRODUCTNAME 401
#define IDC_VERSION 402

// Mesh progress form
#define IDD_MESHPROGRESS 500
#define IDC_MESHLABEL 501
#define IDC_MESHBAR1 502
#define IDC_MESHBAR2 503

// Yes / Abort / Ignore question
#define IDD_QUESTION 600
#define IDC_QUESTIONTEXT 601

// Settings dialog: OK / Cancel and the tab control (pages are built in code)
#define IDC_TPCCONFIG 700
