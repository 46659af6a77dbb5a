# Per-target warning flags, shared by every target of the project.
function(ht_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12's optimiser reports overlaps inside libstdc++'s own string assignment that cannot
    # happen (GCC bugs 105329, 105651, fixed in 13); a Release build would fail on them.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(HT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
