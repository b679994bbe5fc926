# One static library per layer. Each library publishes only its own folder, under its prefix
# ("core/db/Database.h"), through an include root of its own; a library sees the headers of the
# libraries it links and no others, so an include that skips the layering fails to build.
function(zarbin_layer name prefix)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT prefix MATCHES "^[a-z]+/[a-z]+$" OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zarbin_layer(${name}): the prefix must be like core/db, not '${prefix} ${ARG_UNPARSED_ARGUMENTS}'")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${name} STATIC ${sources})

  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  if(IS_SYMLINK ${parent})
    file(REMOVE ${parent}) # left by an older, wrong prefix
  endif()
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${prefix})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${prefix} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(prefix MATCHES "^ui/")
    zarbin_precompile(${name} UI)
  else()
    zarbin_precompile(${name} CORE)
  endif()
endfunction()
