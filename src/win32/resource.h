// Resource numbers shared by the resource script and the front end.
#pragma once

#define IDI_TESSARY 1
#define IDD_ABOUT 100
#define IDC_PICICON 101
#define IDC_TITLE 102
#define IDC_VERSION 103
#define IDC_DESCRIPTION 104
#define IDC_COPYRIGHT0 105
#define IDC_COPYRIGHT1 106
#define IDC_SEPARATOR 107
#define IDC_DISCLAIMER 108
#define IDC_SYSINFO 109
