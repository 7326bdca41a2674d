# Simulated 8051: instructions per second of the CPU alone and through the worker thread, and of s51 on the
# same sdcc-built CRC-32 program. The program is compiled at build time; without sdcc the benchmark
# reports that it has no program.
find_program(SDCC_EXECUTABLE sdcc)
set(sim51_bench_program "")
if(SDCC_EXECUTABLE)
    set(sim51_bench_dir ${CMAKE_CURRENT_BINARY_DIR}/sim51)
    set(sim51_bench_program ${sim51_bench_dir}/crc32.ihx)
    add_custom_command(
        OUTPUT ${sim51_bench_program}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${sim51_bench_dir}
        COMMAND ${SDCC_EXECUTABLE} -mmcs51 -DROUNDS=50 -o ${sim51_bench_program}
                ${CMAKE_SOURCE_DIR}/front51/tests/data/crc32.c
        DEPENDS ${CMAKE_SOURCE_DIR}/front51/tests/data/crc32.c ${CMAKE_SOURCE_DIR}/front51/tests/data/console.h
        COMMENT "Building the 8051 benchmark program with sdcc")
    add_custom_target(sim51_bench_program DEPENDS ${sim51_bench_program})
endif()

add_executable(sim51_bench ${CMAKE_CURRENT_SOURCE_DIR}/Sim51Bench.cpp)
target_link_libraries(sim51_bench PRIVATE front51_engine benchmark::benchmark)
target_compile_definitions(sim51_bench PRIVATE SIM51_BENCH_PROGRAM="${sim51_bench_program}")
if(TARGET sim51_bench_program)
    add_dependencies(sim51_bench sim51_bench_program)
endif()
# The Intel-hex reader and the s51 runner of the simulator's tests.
target_sources(sim51_bench PRIVATE ${CMAKE_SOURCE_DIR}/front51/tests/Sim51TestSupport.cpp)
target_include_directories(sim51_bench PRIVATE ${CMAKE_SOURCE_DIR}/front51/tests)
target_compile_definitions(sim51_bench PRIVATE DEBRIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/front51/tests/data")
