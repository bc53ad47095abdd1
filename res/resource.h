// Resource ids of the property editor: its dialog templates, their controls and the page
// picker's icons. Shared by res/dialogs.rc and the editor's pages and dialogs. Several control
// ids recur in different templates with different meanings, so each template has its own names.
#pragma once

// --- dialog templates ---
#define IDD_STYLE_PAGE 32533
#define IDD_SLIDES_PAGE 32534
#define IDD_SLIDE_EDITOR 32536
#define IDD_PAGE_PICKER 31716

// --- icons of the page picker's tree ---
#define IDI_SITE_HOUSE 31718
#define IDI_SITE_PAGE 31717
#define IDI_SITE_FOLDER 31013

// --- the dialog initialisation resource: same id and type 240, read by the dialog layer ---
#define RT_DIALOG_INIT 240

// --- Style page (IDD_STYLE_PAGE) ---
#define IDC_STYLE_ROWS 148
#define IDC_STYLE_ROWS_SPIN 5095
#define IDC_STYLE_COLUMNS 1074
#define IDC_STYLE_COLUMNS_SPIN 5076
#define IDC_STYLE_ORIENTATION 5024
#define IDC_STYLE_ANGLE 1080
#define IDC_STYLE_ANGLE_SPIN 5081
#define IDC_STYLE_PARALLAX_SPEEDS 1078
#define IDC_STYLE_HEIGHT 1081
#define IDC_STYLE_SPACING 1082
#define IDC_STYLE_BACKGROUND 155
#define IDC_STYLE_IMAGE_WIDTH 1083
#define IDC_STYLE_IMAGE_HEIGHT 1085
#define IDC_STYLE_BORDER_WIDTH 1075
#define IDC_STYLE_BORDER_WIDTH_SPIN 5077
#define IDC_STYLE_BORDER_RADIUS 1079
#define IDC_STYLE_BORDER_RADIUS_SPIN 5080
#define IDC_STYLE_BORDER_COLOR 157
#define IDC_STYLE_IMAGE_OPACITY 1086
#define IDC_STYLE_IMAGE_OPACITY_SPIN 5082
#define IDC_STYLE_TITLE 286
#define IDC_STYLE_SUBTITLE 287
#define IDC_STYLE_FONT_FAMILY 5043
#define IDC_STYLE_TITLE_SIZE 5042
#define IDC_STYLE_TITLE_SPEED 1076
#define IDC_STYLE_TITLE_SPEED_SPIN 5078
#define IDC_STYLE_SUBTITLE_SIZE 5045
#define IDC_STYLE_SUBTITLE_SPEED 1077
#define IDC_STYLE_SUBTITLE_SPEED_SPIN 5079
#define IDC_STYLE_TEXT_COLOR 151
#define IDC_STYLE_TEXT_OPACITY 1073
#define IDC_STYLE_TEXT_OPACITY_SPIN 5075
#define IDC_STYLE_TEXT_SPACING 1084
#define IDC_STYLE_TEXT_SPACING_SPIN 5087
#define IDC_STYLE_TEXT_ALIGN 5044
#define IDC_STYLE_VERTICAL_ALIGN 5047
#define IDC_STYLE_PADDING_V 149
#define IDC_STYLE_PADDING_V_SPIN 5099
#define IDC_STYLE_PADDING_H 152
#define IDC_STYLE_PADDING_H_SPIN 5098

// --- Slides page (IDD_SLIDES_PAGE) ---
#define IDC_SLIDES_LIST 287
#define IDC_SLIDES_ADD 1239
#define IDC_SLIDES_EDIT 5013
#define IDC_SLIDES_REMOVE 1347
#define IDC_SLIDES_REMOVE_ALL 303
#define IDC_SLIDES_MOVE_UP 291
#define IDC_SLIDES_MOVE_DOWN 292

// --- slide editor (IDD_SLIDE_EDITOR) ---
#define IDC_SLIDE_IMAGE 285
#define IDC_SLIDE_BROWSE 128
#define IDC_SLIDE_LINK_TYPE 5024
#define IDC_SLIDE_URL_LABEL 205
#define IDC_SLIDE_URL 149
#define IDC_SLIDE_PAGE 434
#define IDC_SLIDE_SELECT 192
#define IDC_SLIDE_TARGET_LABEL 426
#define IDC_SLIDE_TARGET 150

// --- page picker (IDD_PAGE_PICKER) ---
#define IDC_PICKER_TREE 1006

// The size grip of resizable dialogs.
#define IDC_SIZE_GRIP 59393
