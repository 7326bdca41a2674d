#pragma once

class CMainFrame;
class DTypeTable;

// Type definitions: DEFTYPE, STRUCT, ENDSTRUCT, ENUM, ENUMVAL, ENDENUM.
int CmdDefType(CMainFrame& frame);
int CmdStruct(CMainFrame& frame);
int CmdEndStruct(CMainFrame& frame);
int CmdEnum(CMainFrame& frame);
int CmdEnumVal(CMainFrame& frame);
int CmdEndEnum(CMainFrame& frame);

// Defines "int", "short" or "long" as the signed primitive of 1, 2 or 4 bytes (INTSIZE and its
// kin): 0, -27 for another size, or the table's error.
int DefineIntegerType(DTypeTable& types, const char* name, int byteCount);
