# The print and crop tests drive printers and print previews (Qt's print support) and wait for
# signals and drive the mouse with Qt Test.
find_package(Qt5 5.15 REQUIRED COMPONENTS PrintSupport Test)
foreach(_name CZWCropWnd CZWPrintDialog PrintPdf)
  if(TARGET picture_${_name}_test)
    target_link_libraries(picture_${_name}_test PRIVATE Qt5::PrintSupport Qt5::Test)
  endif()
endforeach()
