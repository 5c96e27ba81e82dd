# Fails the build when the components of one folder of src include each other
# in a circle. A component is a header with its source file of the same name
# (either may stand alone); it depends on another component of its folder when
# either of its files includes that component's header. Components without
# circles can be put in levels, each including only lower ones; whatever the
# peeling below cannot take off sits on a circle or between two.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")

# Every component as FOLDER/NAME, with its same-folder dependencies in
# deps_<id>, where <id> is the component with '/' made '.'.
set(components "")
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  get_filename_component(name "${source}" NAME_WE)
  set(component "${folder}/${name}")
  string(REPLACE "/" "." id "${component}")
  list(APPEND components "${component}")
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#[ \t]*include[ \t]*\"${folder}/[A-Za-z0-9_]+\\.h\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#[ \t]*include[ \t]*\"${folder}/([A-Za-z0-9_]+)\\.h\".*" "\\1" target "${line}")
    if(NOT target STREQUAL name)
      list(APPEND deps_${id} "${folder}/${target}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES components)

# Peels off, while any is found, a component that depends on nothing left
# (a bottom) or that nothing left depends on (a top).
set(left ${components})
set(peeled TRUE)
while(peeled)
  set(peeled FALSE)
  set(needed "")
  foreach(component ${left})
    string(REPLACE "/" "." id "${component}")
    foreach(dependency ${deps_${id}})
      if(dependency IN_LIST left)
        list(APPEND needed "${dependency}")
        list(APPEND needing "${component}")
      endif()
    endforeach()
  endforeach()
  set(still "")
  foreach(component ${left})
    if(component IN_LIST needed AND component IN_LIST needing)
      list(APPEND still "${component}")
    else()
      set(peeled TRUE)
    endif()
  endforeach()
  set(left ${still})
  set(needing "")
endwhile()

if(left)
  set(report "")
  foreach(component ${left})
    string(REPLACE "/" "." id "${component}")
    set(onCircle "")
    foreach(dependency ${deps_${id}})
      if(dependency IN_LIST left)
        get_filename_component(dependencyName "${dependency}" NAME)
        list(APPEND onCircle "${dependencyName}")
      endif()
    endforeach()
    string(REPLACE ";" ", " onCircle "${onCircle}")
    string(APPEND report "\n  src/${component} includes ${onCircle}")
  endforeach()
  message(FATAL_ERROR "Components of one folder include each other in a circle; split records from the "
                      "operations on them, or move a step into a file of its own:${report}")
endif()
