# Fails the build when a source outside src/platform includes a header of the
# platform libraries. SDL's and FreeType's headers are already out of reach of
# the engine target's include paths; GL, EGL, epoxy and fontconfig sit in the
# compiler's default path, so this check keeps them out.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(forbidden "#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GL/|GLES|EGL/|epoxy/|ft2build|freetype|fontconfig/)")
foreach(source ${sources})
  if(source MATCHES "/src/platform/")
    continue()
  endif()
  file(STRINGS "${source}" hits REGEX "${forbidden}")
  if(hits)
    message(FATAL_ERROR "${source} includes a platform library header (${hits}); only src/platform may")
  endif()
endforeach()
