# Converter throughput on a large generated debug file, in memory and as the program beside awk.
add_executable(cdbconv_bench ${CMAKE_CURRENT_LIST_DIR}/CdbConvBench.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp)
target_link_libraries(cdbconv_bench PRIVATE platform cdbconv_engine benchmark::benchmark)
target_compile_definitions(cdbconv_bench PRIVATE DEBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(cdbconv_bench CDB2DBR)
