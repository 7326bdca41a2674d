#pragma once

class DCommandContext;

// Type definitions: DEFTYPE, STRUCT, ENDSTRUCT, ENUM, ENUMVAL, ENDENUM.
int CmdDefType(DCommandContext& frame);
int CmdStruct(DCommandContext& frame);
int CmdEndStruct(DCommandContext& frame);
int CmdEnum(DCommandContext& frame);
int CmdEnumVal(DCommandContext& frame);
int CmdEndEnum(DCommandContext& frame);
