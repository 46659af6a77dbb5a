# Per-target warning flags, shared by every target of the project.
function(ht_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(HT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
