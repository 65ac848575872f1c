# Reads the files the export writers made with third-party readers and
# prints "ok" or what differs. Usage: export_check.py <kind> <file> [...]
import subprocess, sys, os, glob
import numpy as np

def table():
    # The palette the tests write: entry i is (i, 255 - i, (7 * i) % 256).
    i = np.arange(256)
    return np.stack([i, 255 - i, (7 * i) % 256], axis=1).astype(np.uint8)

def pixels(w, h):
    # Top-down pixels the tests write: (3 * x + 5 * y) % 256.
    y, x = np.mgrid[0:h, 0:w]
    return ((3 * x + 5 * y) % 256).astype(np.uint8)

def fail(msg):
    print(msg)
    sys.exit(1)

def check_raw(path, cols, rows):
    got = np.fromfile(path, dtype='<f4')
    want = (np.arange(cols * rows, dtype=np.float32) * np.float32(0.5) - np.float32(7)).astype('<f4')
    if got.shape != want.shape or not np.array_equal(got, want):
        fail('raw floats differ: %s' % got[:8])

def check_image(path, w, h, fmt):
    from PIL import Image
    im = Image.open(path)
    if im.format != fmt or im.mode != 'P' or im.size != (w, h):
        fail('%s %s %s' % (im.format, im.mode, im.size))
    pal = np.array(im.getpalette()[:768], dtype=np.uint8).reshape(256, 3)
    if not np.array_equal(pal, table()):
        fail('palette differs')
    if not np.array_equal(np.array(im), pixels(w, h)):
        fail('pixels differ')

def check_tiffinfo(path, w, h):
    r = subprocess.run(['tiffinfo', path], capture_output=True, text=True)
    out = r.stdout + r.stderr
    if r.returncode != 0 or ('Image Width: %d Image Length: %d' % (w, h)) not in out or 'palette' not in out:
        fail(out)

def check_hdf(path, w, h, count):
    # hdftor8 extracts every image and palette; each must equal the input.
    d = os.path.dirname(path)
    r = subprocess.run(['hdftor8', path, '-r', os.path.join(d, 'img#.raw'), '-p', os.path.join(d, 'pal#.raw')],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail(r.stdout + r.stderr)
    imgs = sorted(glob.glob(os.path.join(d, 'img*.raw')))
    pals = sorted(glob.glob(os.path.join(d, 'pal*.raw')))
    if len(imgs) != count or len(pals) < 1:
        fail('images %d palettes %d' % (len(imgs), len(pals)))
    for f in imgs:
        got = np.fromfile(f, dtype=np.uint8)
        if not np.array_equal(got, pixels(w, h).ravel()):
            fail('hdf pixels differ in ' + f)
    for f in pals:
        got = np.fromfile(f, dtype=np.uint8)
        # hdftor8 writes palettes as three planes (256 red, green, blue).
        if not np.array_equal(got.reshape(3, 256).T, table()):
            fail('hdf palette differs in ' + f)

def check_wmf(path):
    svg = path + '.svg'
    r = subprocess.run(['wmf2svg', '-o', svg, path], capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(svg) or '<svg' not in open(svg).read():
        fail('wmf2svg: ' + r.stdout + r.stderr)

kind, path = sys.argv[1], sys.argv[2]
a = [int(v) for v in sys.argv[3:]]
if kind == 'raw': check_raw(path, *a)
elif kind == 'tiff': check_tiffinfo(path, *a); check_image(path, a[0], a[1], 'TIFF')
elif kind == 'bmp': check_image(path, a[0], a[1], 'BMP')
elif kind == 'hdf': check_hdf(path, *a)
elif kind == 'wmf': check_wmf(path)
else: fail('unknown kind ' + kind)
print('ok')
