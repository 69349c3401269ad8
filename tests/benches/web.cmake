add_executable(tvo_web_bench ${CMAKE_CURRENT_LIST_DIR}/WebBench.cpp)
target_link_libraries(tvo_web_bench PRIVATE tvo_refhost benchmark::benchmark)
