# The real backend in a process of its own (backend-driver.cpp). Included by the backend tests
# and, for the tests under Wine, by a Windows build that builds no tests
# (RAID_INSTALLER_BACKEND_DRIVER), so that the Windows platform layer answers the same steps.
add_executable(backend-driver ${CMAKE_CURRENT_LIST_DIR}/backend-driver.cpp)
target_link_libraries(backend-driver PRIVATE raidbackend)
