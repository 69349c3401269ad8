add_executable(tvo_jtag_bench ${CMAKE_CURRENT_LIST_DIR}/JtagBench.cpp)
target_link_libraries(tvo_jtag_bench PRIVATE tvo_plugin tvo_refhost benchmark::benchmark)
set_target_properties(tvo_jtag_bench PROPERTIES ENABLE_EXPORTS ON)
