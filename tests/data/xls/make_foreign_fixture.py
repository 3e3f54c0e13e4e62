#!/usr/bin/env python3
"""Makes foreign_workbook.xls: what other writers set and this program's own saves never do.

LibreOffice Calc (headless) converts foreign_workbook.fods; then the "Workbook" stream is patched
in place (same length) to hold what LibreOffice itself refuses to write:
  - the second sheet "DATB" is renamed "DATA", a name differing from the first sheet's "Data"
    only in letter case;
  - the custom date format "m/d/yy" becomes a FORMAT record redefining the built-in id 14 as
    "d/m/yy", and the cell formats that used it point at id 14;
  - column B of "Data" is 65535/256 characters wide (the COLINFO width's largest value).
The sheets "Wide" (1 to 256 in A1:IV1) and "Tall" ("first" in A1, "last" in A65536) reach the
format's last column and last row. Run by hand when the source changes; needs olefile.
"""
import os
import struct
import subprocess
import olefile

here = os.path.dirname(os.path.abspath(__file__))
profile = 'file:///tmp/lo_profile_foreign_%d' % os.getpid()
subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--convert-to',
                'xls:MS Excel 97', 'foreign_workbook.fods'], cwd=here, check=True)
path = os.path.join(here, 'foreign_workbook.xls')
ole = olefile.OleFileIO(path, write_mode=True)
data = bytearray(ole.openstream('Workbook').read())
custom = None
i = 0
while i < len(data):
    rid, ln = struct.unpack_from('<HH', data, i)
    body = i + 4
    if rid == 0x0085 and data[body + 8:body + ln] == b'DATB':
        data[body + 8:body + ln] = b'DATA'
    elif rid == 0x041E and data[body + 5:body + ln] == b'm/d/yy':
        custom = struct.unpack_from('<H', data, body)[0]
        struct.pack_into('<H', data, body, 14)
        data[body + 5:body + ln] = b'd/m/yy'
    elif rid == 0x00E0 and custom is not None and struct.unpack_from('<H', data, body + 2)[0] == custom:
        struct.pack_into('<H', data, body + 2, 14)
    elif rid == 0x007D and struct.unpack_from('<HH', data, body) == (1, 1):
        struct.pack_into('<H', data, body + 4, 65535)
    i = body + ln
assert custom is not None
ole.write_stream('Workbook', bytes(data))
ole.close()
