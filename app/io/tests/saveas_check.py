# Reads what Save As and saveas wrote from a window with third-party
# readers (PIL, hdftor8, pyhdf, numpy) and prints "ok" or what differs.
# Usage: saveas_check.py <kind> <args...>
#   palette <picture> <table.raw>   every colour of the picture's palette is one
#                                   of the window's table (768 bytes)
#   table <tiff> <table.raw>        the TIFF's colour map is the table itself
#   same <tiff> <hdf> <n>           image n of the HDF file (hdftor8) has the
#                                   TIFF's pixels and palette
#   dims <hdf> <n> <w> <h>          image n of the HDF file is w x h
#   count <hdf> <n>                 the file holds n raster images
#   text <file> <raw>               the text file's values are the raw floats
#   sds <hdf> <name> <raw>          the data set labelled name holds the raw floats
import glob, os, subprocess, sys, tempfile
import numpy as np

def fail(msg):
    print(msg)
    sys.exit(1)

def table(path):
    return np.fromfile(path, dtype=np.uint8).reshape(256, 3)

def palette_of(im):
    return np.array(im.getpalette()[:768], dtype=np.uint8).reshape(-1, 3)

def hdf_images(path):
    d = tempfile.mkdtemp()
    r = subprocess.run(['hdftor8', path, '-r', os.path.join(d, 'img#-@.%'), '-p', os.path.join(d, 'pal#')],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail(r.stdout + r.stderr)
    out = []
    for f in sorted(glob.glob(os.path.join(d, 'img*'))):
        number, size = os.path.basename(f)[3:].split('-')
        w, h = (int(v) for v in size.split('.'))
        pal = os.path.join(d, 'pal' + number)
        p = np.fromfile(pal, dtype=np.uint8).reshape(3, 256).T if os.path.exists(pal) else None
        out.append((w, h, np.fromfile(f, dtype=np.uint8).reshape(h, w), p))
    return out

kind, a = sys.argv[1], sys.argv[2:]
if kind == 'palette':
    from PIL import Image
    im = Image.open(a[0])
    if im.mode != 'P':
        fail('mode ' + im.mode)
    colours = {tuple(c) for c in table(a[1])}
    stray = [tuple(c) for c in palette_of(im) if tuple(c) not in colours]
    if stray:
        fail('%d palette entries are not in the table, e.g. %s' % (len(stray), stray[0]))
elif kind == 'table':
    from PIL import Image
    im = Image.open(a[0])
    if im.mode != 'P' or not np.array_equal(palette_of(im)[:256], table(a[1])):
        fail('colour map differs from the table')
elif kind == 'same':
    from PIL import Image
    im = Image.open(a[0])
    images = hdf_images(a[1])
    n = int(a[2])
    if len(images) < n:
        fail('%d images' % len(images))
    w, h, px, pal = images[n - 1]
    if (w, h) != im.size or not np.array_equal(px, np.array(im)):
        fail('pixels differ: %s vs %s' % ((w, h), im.size))
    if pal is None or not np.array_equal(pal, palette_of(im)[:256]):
        fail('palette differs')
elif kind == 'dims':
    images = hdf_images(a[0])
    n, w, h = (int(v) for v in a[1:4])
    if len(images) < n or images[n - 1][:2] != (w, h):
        fail('images %s' % [i[:2] for i in images])
elif kind == 'count':
    images = hdf_images(a[0])
    if len(images) != int(a[1]):
        fail('%d images' % len(images))
elif kind == 'text':
    lines = open(a[0], 'rb').read().split(b'\r\n')
    if lines[-1] != b'' or not lines[0].startswith(b'\t'):
        fail('layout: %r' % lines[:2])
    rows = [l.split(b'\t')[1:] for l in lines[1:-1]]
    got = np.array([[float(v) for v in r] for r in rows], dtype=np.float32).ravel()
    want = np.fromfile(a[1], dtype='<f4')
    if got.shape != want.shape or not np.allclose(got, want, atol=0.051):
        fail('values differ: %s vs %s' % (got[:6], want[:6]))
elif kind == 'sds':
    from pyhdf.SD import SD
    s = SD(a[0])
    names = [k for k in s.datasets() if s.select(k).attributes().get('long_name') == a[1]]
    if not names:
        fail('no data set labelled %s in %s' % (a[1], list(s.datasets())))
    got = s.select(names[0]).get().astype('<f4').ravel()
    want = np.fromfile(a[2], dtype='<f4')
    if not np.array_equal(got, want):
        fail('values differ')
else:
    fail('unknown kind ' + kind)
print('ok')
