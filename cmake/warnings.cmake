# Warning flags shared by every target of the project. Warnings become errors with PAX_WERROR,
# which the ci presets set.
option(PAX_WERROR "Treat compiler warnings as errors" OFF)

function(pax_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${PAX_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
                                             -Wshadow $<$<BOOL:${PAX_WERROR}>:-Werror>)
  endif()
endfunction()
