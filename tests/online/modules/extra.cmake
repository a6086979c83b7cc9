# The module tests: the list, the dialog and the installs run against the HTTP tests' servers
# (nginx on 127.0.0.1, the python server on 127.0.0.2, see online/http/extra.cmake) and, for
# BitTorrent, aria2c seeders with opentracker on loopback (online/torrent/TorrentFixture).
foreach(_t ModuleFolder ModuleList QDlgJXModDL)
  if(TARGET online_modules_${_t}_test)
    target_include_directories(online_modules_${_t}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endforeach()
if(TARGET online_modules_QDlgJXModDL_test)
  target_sources(online_modules_QDlgJXModDL_test PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../torrent/TorrentFixture.cpp)
endif()
foreach(_t online_modules_ModuleList online_modules_QDlgJXModDL)
  if(TEST ${_t})
    set_property(TEST ${_t} APPEND PROPERTY FIXTURES_REQUIRED online_http_servers)
    set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT
      "JXTEST_HTTP_DIR=${CMAKE_CURRENT_BINARY_DIR}/online_http_servers")
    set_property(TEST ${_t} PROPERTY TIMEOUT 400)
  endif()
endforeach()
