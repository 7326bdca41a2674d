# Reading and writing lexer and project files: a large lexer saved and loaded by Vardel and read by
# Quorbel, a project with many files saved and loaded.
add_executable(lexfiles_bench ${CMAKE_CURRENT_LIST_DIR}/LexFilesBench.cpp)
target_link_libraries(lexfiles_bench PRIVATE syntaxdef_engine benchmark::benchmark)
