add_executable(tvo_catalogue_bench ${CMAKE_CURRENT_LIST_DIR}/CatalogueBench.cpp)
target_link_libraries(tvo_catalogue_bench PRIVATE tvo_plugin benchmark::benchmark)
