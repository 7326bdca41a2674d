# The layer check catches a climbing include planted in each folder and in each room of debugger/app,
# whether spelled from the tree's root, as "../" from the includer or as a name beside it, and any Qt
# header outside a ui/ folder whatever its case, a test fixture included by a production file and a
# source file of debugger/app outside its rooms, in every kind of source file (.inl and the like
# too), also when the include names a header by the last part of its path only, as an include folder
# allows, or is written with comments or backslash-newlines where the compiler allows them, and any
# source file outside the folders the check knows; it passes a tree whose includes are legal, also
# an include in a comment or a string.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersPlanted.cmake
cmake_minimum_required(VERSION 3.25)

# file | include line | what the check must say about it ("" = nothing, the tree is legal)
set(cases
    "platform/Planted.cpp|#include \"grlib/GrParser.h\"|platform/ includes"
    "grlib/Planted.cpp|#include \"debugger/core/FrameUi.h\"|grlib/ includes"
    "grlib/Planted.cpp|#include \"../debugger/core/FrameUi.h\"|grlib/ includes"
    "grlib/Planted.cpp|#include <QString>|Qt header"
    "grlib/Planted.cpp|#include \"ui/GrWindow.h\"|window header"
    "grlib/Planted.cpp|#include \"../../outside.h\"|climbs out of the tree"
    "board/Planted.cpp|#include \"grlib/GrParser.h\"|board/ includes"
    "cdbconv/Planted.cpp|#include \"debugger/symbols/DSymbolTable.h\"|cdbconv/ includes"
    "workbench/Planted.cpp|#include \"syntaxdef/LexFile.h\"|workbench/ includes"
    "syntaxdef/Planted.cpp|#include \"debugger/core/FrameUi.h\"|syntaxdef/ includes"
    "debugger/core/Planted.cpp|#include \"debugger/symbols/DSymbolTable.h\"|debugger/core/ includes"
    "debugger/loaders/Planted.cpp|#include \"../app/frame/CMainFrame.h\"|debugger/loaders/ includes"
    "debugger/loaders/tests/PlantedTest.cpp|#include \"debugger/app/frame/CMainFrame.h\"|debugger/loaders/ includes"
    "debugger/app/frame/Planted.cpp|#include \"front51/DSim51Cpu.h\"|debugger/app/ includes"
    "debugger/app/frame/Planted.cpp|#include <unistd.h>|system header"
    "debugger/app/frame/Planted.cpp|#include <sys/stat.h>|system header"
    "debugger/app/panes/Planted.cpp|#include \"debugger/app/dialogs/DDialogMemory.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#include \"../frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#include <qglobal.h>|Qt header"
    "debugger/app/dialogs/Planted.cpp|#include \"debugger/app/frame/CMainFrame.h\"|room dialogs/ includes"
    "debugger/app/dialogs/Planted.cpp|#include \"debugger/app/commands/BuiltInCommands.h\"|room dialogs/ includes"
    "debugger/app/commands/Planted.cpp|#include \"debugger/app/frame/DMenuRoute.h\"|room commands/ includes"
    "debugger/app/commands/Planted.cpp|#include \"debugger/app/frame/CMainFrame.h\"|room commands/ includes"
    "debugger/app/commands/Planted.cpp|#include \"../frame/CDebrixApp.h\"|room commands/ includes"
    "debugger/app/frame/Planted.cpp|#include \"debugger/app/testing/FrameFakes.h\"|test fixture"
    "debugger/app/ui/frame/Planted.cpp|#include \"../../testing/ModelFixture.h\"|test fixture"
    "debugger/loaders/Planted.cpp|#include \"debugger/loaders/tests/LoaderTestSupport.h\"|test fixture"
    "plugins/serial/Planted.cpp|#include \"plugins/serial/tests/TestMonitor.h\"|test fixture"
    "front51/Planted.cpp|#include \"front51/tests/Sim51FrameSession.h\"|test fixture"
    "debugger/app/Planted.cpp|#include <string>|outside a room"
    "debugger/app/Planted.h|#include <string>|outside a room"
    "debugger/app/misc/Planted.cpp|#include <string>|outside a room"
    "debugger/app/tests/PlantedTest.cpp|#include <string>|outside a room"
    "debugger/app/panes/Planted.inl|#include \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/commands/Planted.ipp|#include \"debugger/app/frame/CMainFrame.h\"|room commands/ includes"
    "grlib/Planted.inl|#include <QString>|Qt header"
    "grlib/Planted.tpp|#include \"debugger/core/FrameUi.h\"|grlib/ includes"
    "grlib/Planted.hxx|#include \"debugger/core/FrameUi.h\"|grlib/ includes"
    "grlib/Planted.cxx|#include \"debugger/core/FrameUi.h\"|grlib/ includes"
    "platform/Planted.c|#include \"grlib/GrParser.h\"|platform/ includes"
    "debugger/app/Planted.inl|#include <string>|outside a room"
    "debugger/app/commands/Planted.cpp|#include \"Named.h\"|room commands/ includes"
    "debugger/app/panes/Planted.cpp|#include \"frame/Named.h\"|room panes/ includes"
    "grlib/Planted.cpp|#include \"Named.h\"|grlib/ includes"
    "debugger/app/dialogs/Planted.cpp|#include \"Twice.h\"|names 2 files"
    "debugger/app/frame/Planted.cpp|#include \"debugger/app/ui/frame/DMainWindow.h\"|room frame/ includes"
    "grlib/Planted.cpp|#include <QGLOBAL.H>|Qt header"
    "grlib/Planted.cpp|#include <QtCore/qglobal.h>|Qt header"
    "grlib/Planted.cpp|#include <qtcore/QString>|Qt header"
    "grlib/Planted.cpp|#include <qsci/qsciscintilla.h>|Qt header"
    "plugins/serial/Planted.cpp|#include \"debugger/app/frame/CMainFrame.h\"|plugins/ includes"
    "front51/Planted.cpp|#include \"plugins/serial/DSerialComm.h\"|front51/ includes"
    "debugger/Planted.h|#include \"debugger/app/frame/CMainFrame.h\"|outside the folders"
    "newtop/Planted.h|#include \"debugger/app/frame/CMainFrame.h\"|outside the folders"
    "Planted.cpp|#include <string>|outside the folders"
    "debugger/app/panes/Planted.cpp|#include /* the frame */ \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#/**/include\"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|# /* a */ include /* b\n c */ \"../frame/CMainFrame.h\" // d|room panes/ includes"
    "debugger/app/panes/Planted.cpp|/* a comment\n   of two lines */ #include \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#include \\\n\"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#inc\\\nlude \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|#include \"debugger/app/frame/CMain\\\r\nFrame.h\"|room panes/ includes"
    "grlib/Planted.cpp|#include \\\n<QString>|Qt header"
    "debugger/app/panes/Planted.cpp|const char* glob = \"*/*\"\n#include \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Planted.cpp|const char* glob = R\"(\"/*)\"\n#include \"debugger/app/frame/CMainFrame.h\"|room panes/ includes"
    "debugger/app/panes/Legal.cpp|// #include \"debugger/app/frame/CMainFrame.h\"|"
    "debugger/app/panes/Legal.cpp|/*\n#include \"debugger/app/frame/CMainFrame.h\"\n*/|"
    "debugger/app/panes/Legal.cpp|// a comment that goes on \\\n#include \"debugger/app/frame/CMainFrame.h\"|"
    "debugger/app/panes/Legal.cpp|const char* text = \"#include \\\"debugger/app/frame/CMainFrame.h\\\"\"|"
    "fuzz/Legal.cpp|#include \"workbench/IniFile.h\"|"
    "platform/Legal.cpp|#include <unistd.h>|"
    "grlib/Legal.cpp|#include \"platform/Clock.h\"|"
    "grlib/ui/Legal.cpp|#include <QWidget>|"
    "debugger/app/frame/Legal.cpp|#include \"debugger/loaders/DHexLoader.h\"|"
    "debugger/loaders/Legal.cpp|#include \"Beside.h\"|"
    "plugins/serial/tests/LegalTest.cpp|#include \"debugger/app/frame/CMainFrame.h\"|"
    "front51/Legal.cpp|#include \"debugger/app/frame/CMainFrame.h\"|"
    "debugger/app/dialogs/Legal.cpp|#include \"debugger/app/panes/DWatchView.h\"|"
    "debugger/app/commands/Legal.cpp|#include \"debugger/app/dialogs/DDialogContext.h\"|"
    "debugger/app/commands/Legal.cpp|#include \"debugger/app/dialogs/DDialogMemory.h\"|"
    "debugger/app/frame/Legal.cpp|#include \"debugger/app/commands/BuiltInCommands.h\"|"
    "debugger/app/ui/frame/Legal.cpp|#include \"debugger/app/frame/CMainFrame.h\"|"
    "debugger/app/panes/tests/LegalTest.cpp|#include \"debugger/app/frame/CMainFrame.h\"|"
    "grlib/Legal.cpp|#include <queue>|"
    "debugger/app/panes/tests/LegalTest.cpp|#include \"debugger/app/testing/FrameFakes.h\"|"
    "debugger/app/testing/Legal.h|#include \"debugger/loaders/tests/LoaderTestSupport.h\"|"
    "debugger/app/testing/Legal.cpp|#include <string>|"
    "debugger/app/commands/tests/loaders/LegalTest.cpp|#include <string>|"
    "bench/Legal.cpp|#include \"plugins/serial/tests/TestMonitor.h\"|"
    "grlib/Legal.inl|#include <string>|"
    "debugger/app/frame/Legal.inl|#include \"debugger/app/commands/DCommandContext.h\"|"
    "debugger/app/ui/frame/Legal.cpp|#include \"Named.h\"|"
    "debugger/app/panes/tests/LegalTest.cpp|#include \"Twice.h\"|"
    "debugger/app/commands/Legal.cpp|#include \"NotInTheTree.h\"|")

set(index 0)
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 file)
    list(GET fields 1 include)
    list(LENGTH fields count)
    set(expected "")
    if(count GREATER 2)
        list(GET fields 2 expected)
    endif()
    math(EXPR index "${index} + 1")
    set(tree ${WORK_DIR}/tree${index})
    file(REMOVE_RECURSE ${tree})
    file(WRITE ${tree}/${file} "${include}\nint planted = 0;\n")
    file(WRITE ${tree}/debugger/loaders/Beside.h "#pragma once\n")
    # Headers for includes spelled by their last part only, as an include folder would let them be.
    file(WRITE ${tree}/debugger/app/frame/Named.h "#pragma once\n")
    file(WRITE ${tree}/debugger/app/frame/Twice.h "#pragma once\n")
    file(WRITE ${tree}/debugger/app/panes/Twice.h "#pragma once\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "legal include refused: ${file}: ${include}\n${output}")
        endif()
    elseif(result EQUAL 0)
        message(FATAL_ERROR "planted include passed the check: ${file}: ${include}")
    elseif(NOT output MATCHES "${file}: [^\n]*${expected}")
        message(FATAL_ERROR "planted include refused for another reason: ${file}: ${include}\n${output}")
    endif()
endforeach()
message("CheckLayersPlanted: ${index} cases")
