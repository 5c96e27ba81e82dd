# Fails the build when a source outside src/platform reaches past the
# platform contract: a header of the platform libraries (SDL's and FreeType's
# are out of reach of the engine's include paths already; GL, EGL, epoxy,
# fontconfig, Xlib and OpenAL sit in the compiler's default path), a header of a
# platform back end (src/platform/sdl, openal, null), or the operating
# system's /proc files.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(library_header "#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GL/|GLES|EGL/|epoxy/|ft2build|freetype|fontconfig/|X11/|AL/)")
set(back_end_header "#[ \t]*include[ \t]*\"platform/[a-z]+/")
set(proc_file "\"/proc/")
foreach(source ${sources})
  if(source MATCHES "/src/platform/")
    continue()
  endif()
  foreach(rule library_header back_end_header proc_file)
    file(STRINGS "${source}" hits REGEX "${${rule}}")
    if(hits)
      message(FATAL_ERROR "${source} reaches past the platform contract (${hits}); only src/platform may")
    endif()
  endforeach()
endforeach()
