# Reads a project file with pyhdf and hdp and prints "ok" or what differs.
# Usage: project_check.py <file> <cols> <rows>
import subprocess, sys
import numpy as np
from pyhdf.SD import SD, SDC
from pyhdf.HDF import HDF
from pyhdf import V

path, cols, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def fail(msg):
    print(msg)
    sys.exit(1)

sd = SD(path, SDC.READ)
# Data sets written through the single-file interface are named by the
# library; the dataset's name is the label (long_name).
names = [n for n in sd.datasets().keys() if not n.startswith('fakeDim')]
if len(names) != 1:
    fail('datasets %s' % names)
s = sd.select(names[0])
a = s.attributes()
if a.get('long_name') != 'waves' or a.get('coordsys') != 'cartesian' or a.get('format') != '%8.3f':
    fail('attributes %s' % a)
vr = [a.get('valid_min'), a.get('valid_max')]
if vr != [-7.0, 100.0]:
    fail('range %s' % vr)
data = s.get()
want = (np.arange(cols * rows, dtype=np.float32) * np.float32(0.5) - np.float32(7)).reshape(rows, cols)
if data.shape != (rows, cols) or not np.array_equal(data, want):
    fail('data differ')
d0, d1 = s.dim(0), s.dim(1)
if list(d0.getscale()) != [0.5 + i for i in range(rows)] or list(d1.getscale()) != [10.0 * i for i in range(cols)]:
    fail('scales differ')
if d0.attributes().get('long_name') != 'depth' or d1.attributes().get('long_name') != 'time':
    fail('dimension labels %s %s' % (d0.attributes(), d1.attributes()))

# Every element tag, from hdp's listing (the tag is the third field from the end).
out = subprocess.run(['hdp', 'list', '-l', path], capture_output=True, text=True)
tags = set()
for line in out.stdout.splitlines():
    f = line.split()
    if len(f) >= 4 and f[-1].isdigit() and f[-2].isdigit() and f[-3].isdigit():
        tags.add(int(f[-3]))
for tag in (8000, 8005, 802, 201, 203, 301, 700):
    if tag not in tags:
        fail('tag %d missing: %s' % (tag, sorted(tags)))
# The raster image and its palette, and the user table, through hdftor8.
import os, glob
d = os.path.dirname(path)
r = subprocess.run(['hdftor8', path, '-r', os.path.join(d, 'pimg#.raw'), '-p', os.path.join(d, 'ppal#.raw')],
                   capture_output=True, text=True)
imgs = sorted(glob.glob(os.path.join(d, 'pimg*.raw')))
if r.returncode != 0 or len(imgs) != 1:
    fail('hdftor8: %s %s' % (r.stdout + r.stderr, imgs))
y, x = np.mgrid[0:20, 0:30]
if not np.array_equal(np.fromfile(imgs[0], dtype=np.uint8), ((3 * x + 5 * y) % 256).astype(np.uint8).ravel()):
    fail('image pixels differ')
print('ok')
