# Quorbel's editor and output window, offscreen: opening a 100,000-line assembler file coloured,
# typing at its end, a tool printing 10 MB into the output window.
if(DEBRIX_BUILD_UI)
    find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
    add_executable(quorbel_bench ${CMAKE_CURRENT_LIST_DIR}/QuorbelBench.cpp)
    target_link_libraries(quorbel_bench PRIVATE quorbel_ui benchmark::benchmark)
    target_compile_definitions(quorbel_bench PRIVATE
        WORKBENCH_DEFAULT_LEXER="${CMAKE_SOURCE_DIR}/workbench/ini/default.ini")
endif()
