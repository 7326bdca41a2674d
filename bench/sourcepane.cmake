# The source pane over the serial plug-in and a paced test monitor: a stop and a LOAD of the 8051 debugger.
if(TARGET dcomserial_core AND TARGET front51_engine)
    add_executable(source_pane_serial_bench ${CMAKE_CURRENT_LIST_DIR}/SourcePaneSerialBench.cpp)
    target_link_libraries(source_pane_serial_bench PRIVATE dcomserial_core front51_engine benchmark::benchmark)
endif()
