# The version check and the update dialog talk to the HTTP tests' servers (nginx on
# 127.0.0.1:80 with its update/ files, the misbehaving server on 127.0.0.2:80); the dialog's
# torrent downloads come from an aria2c seeder and opentracker of its own on loopback.
foreach(_t online_update_CJXQuery online_update_CDlgUpdate)
  if(TEST ${_t})
    set_property(TEST ${_t} APPEND PROPERTY FIXTURES_REQUIRED online_http_servers)
    set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT
      "JXTEST_HTTP_DIR=${CMAKE_CURRENT_BINARY_DIR}/online_http_servers")
    set_property(TEST ${_t} PROPERTY TIMEOUT 300)
  endif()
endforeach()
if(TARGET online_update_CDlgUpdate_test)
  target_sources(online_update_CDlgUpdate_test PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../torrent/TorrentFixture.cpp)
endif()
foreach(_t online_update_CJXQuery_test online_update_CDlgUpdate_test)
  if(TARGET ${_t})
    target_include_directories(${_t} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endforeach()
