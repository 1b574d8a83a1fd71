# The corpus test runs the results fuzz entry, which lives beside its fuzz
# target: it opens the storage as the main program does.
target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/results_entry.cpp)
target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
