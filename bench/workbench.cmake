# Quorbel's line colouring over a large assembler file, with the 8051 lexer shipped for new users.
add_executable(workbench_bench ${CMAKE_CURRENT_LIST_DIR}/ColourLineBench.cpp)
target_link_libraries(workbench_bench PRIVATE workbench_engine benchmark::benchmark)
target_compile_definitions(workbench_bench PRIVATE
    WORKBENCH_DEFAULT_LEXER="${CMAKE_SOURCE_DIR}/workbench/ini/default.ini")
