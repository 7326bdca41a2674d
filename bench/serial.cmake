# LOAD through the serial plug-in to a test monitor on a pseudo-terminal paced at a baud rate.
if(TARGET dcomserial_core)
    add_executable(serial_bench ${CMAKE_CURRENT_LIST_DIR}/SerialLoadBench.cpp)
    target_link_libraries(serial_bench PRIVATE dcomserial_core benchmark::benchmark)
endif()
