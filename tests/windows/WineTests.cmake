# The Windows build's test programs, run under Wine from the Linux build: `ctest -L windows`.
# scripts/build --windows makes that build; the tests are skipped only when Wine is not installed.
set(VANTREL_WINDOWS_BUILD_DIR ${CMAKE_SOURCE_DIR}/build-windows CACHE PATH "The Windows build whose programs the windows tests run")
set(_wine_run ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

foreach(program IN ITEMS unit_util unit_navdata unit_records unit_map unit_flight unit_reports windows_platform_tests)
  add_test(NAME windows_${program} COMMAND ${_wine_run} gtest ${VANTREL_WINDOWS_BUILD_DIR} ${program})
  set_tests_properties(windows_${program} PROPERTIES LABELS windows TIMEOUT 600 SKIP_RETURN_CODE 77)
endforeach()

# WinHTTP against the stand-in service over HTTP and HTTPS on loopback.
add_test(NAME windows_transport COMMAND ${_wine_run} transport ${VANTREL_WINDOWS_BUILD_DIR} $<TARGET_FILE_DIR:vantrel-service>)
set_tests_properties(windows_transport PROPERTIES LABELS windows TIMEOUT 300 SKIP_RETURN_CODE 77)

# flightrun.exe flies the demo as the Linux flightrun does, byte for byte, and continues a killed flight
# in a folder named with accents and a space.
add_test(NAME windows_flight COMMAND ${_wine_run} flight ${VANTREL_WINDOWS_BUILD_DIR} $<TARGET_FILE_DIR:flightrun> ${CMAKE_SOURCE_DIR})
set_tests_properties(windows_flight PROPERTIES LABELS windows TIMEOUT 900 SKIP_RETURN_CODE 77)
