# What the Windows build needs around the sources: the JSON library (header-only), the system's
# libraries, and a manifest that gives every program UTF-8 as its code page.

# Target Windows 10: the manifest's UTF-8 code page and long paths need it.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

# Static zlib too: no DLL beside the programs.
set(ZLIB_USE_STATIC_LIBS ON)

find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
  # Debian's nlohmann/json headers serve the cross build too; only they are made visible, not /usr/include.
  set(_json_root ${CMAKE_BINARY_DIR}/third_party/include)
  if(NOT EXISTS ${_json_root}/nlohmann/json.hpp)
    if(NOT EXISTS /usr/include/nlohmann/json.hpp)
      message(FATAL_ERROR "nlohmann/json not found (Debian package nlohmann-json3-dev)")
    endif()
    file(COPY /usr/include/nlohmann DESTINATION ${_json_root})
  endif()
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE ${_json_root})
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
endif()

if(MINGW)
  # One self-contained file per program: no MinGW runtime DLL to ship beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The manifest: UTF-8 as the process code page (so the C runtime's narrow calls and main's arguments
  # are UTF-8 like every string inside) and long paths where the system allows them.
  set(_manifest_rc ${CMAKE_BINARY_DIR}/VantrelManifest.rc)
  set(_manifest_obj ${CMAKE_BINARY_DIR}/VantrelManifest.o)
  file(WRITE ${_manifest_rc} "#include <winuser.h>\n1 RT_MANIFEST \"${CMAKE_SOURCE_DIR}/cmake/Vantrel.manifest\"\n")
  execute_process(COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${_manifest_rc} -o ${_manifest_obj}
    RESULT_VARIABLE _rc_result)
  if(NOT _rc_result EQUAL 0)
    message(FATAL_ERROR "windres could not compile the manifest")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/Vantrel.manifest)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_manifest_obj}")
endif()

if(MSVC)
  # The same manifest for the window's build with Visual Studio.
  add_link_options(/MANIFEST:EMBED /MANIFESTINPUT:${CMAKE_SOURCE_DIR}/cmake/Vantrel.manifest)
endif()
