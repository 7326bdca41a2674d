#pragma once

class CMainFrame;

// Type definitions: DEFTYPE, STRUCT, ENDSTRUCT, ENUM, ENUMVAL, ENDENUM.
int CmdDefType(CMainFrame& frame);
int CmdStruct(CMainFrame& frame);
int CmdEndStruct(CMainFrame& frame);
int CmdEnum(CMainFrame& frame);
int CmdEnumVal(CMainFrame& frame);
int CmdEndEnum(CMainFrame& frame);
