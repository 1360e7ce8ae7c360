#!/usr/bin/env python3
"""Contact sheets of a generated pack, for reviewing the art by eye: one PNG per
content folder (game/kits/<kind>, game/menu, button, ...) showing every picture
on a checkerboard with its path under it, and one preview per layout drawn
from the pack's pictures (panels outlined in blue).

usage: contact_sheet.py PACK_DIR OUT_DIR [FILTER]"""

import math
import os
import sys

import cairo

CELL_W, CELL_H, PIC = 150, 150, 118


def group_of(rel):
    parts = rel.split('/')
    if parts[0] == 'game' and len(parts) > 3:
        return '/'.join(parts[:3])
    if len(parts) > 2:
        return '/'.join(parts[:2])
    return parts[0] if len(parts) > 1 else 'root'


def checker(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    for j in range(0, int(h) + 12, 12):
        for i in range(0, int(w) + 12, 12):
            ctx.set_source_rgb(*((0.93, 0.93, 0.95) if (i + j) // 12 % 2 else (0.82, 0.82, 0.86)))
            ctx.rectangle(x + i, y + j, 12, 12)
            ctx.fill()
    ctx.restore()


def sheet(pack, group, files, out):
    cols = max(1, min(10, int(math.ceil(math.sqrt(len(files) * 1.6)))))
    rows = int(math.ceil(len(files) / float(cols)))
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, cols * CELL_W, rows * CELL_H + 40)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    ctx.select_font_face('DejaVu Sans', cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(18)
    ctx.set_source_rgb(0.2, 0.1, 0.2)
    ctx.move_to(8, 26)
    ctx.show_text('%s  (%d pictures)' % (group, len(files)))
    ctx.set_font_size(10)
    for k, rel in enumerate(files):
        x, y = (k % cols) * CELL_W, 40 + (k // cols) * CELL_H
        checker(ctx, x + 16, y + 4, PIC, PIC)
        try:
            img = cairo.ImageSurface.create_from_png(os.path.join(pack, rel))
        except (cairo.Error, MemoryError, OSError) as e:
            ctx.set_source_rgb(1, 0, 0)
            ctx.move_to(x + 20, y + 60)
            ctx.show_text('broken: %s' % e)
            img = None
        if img is not None:
            iw, ih = img.get_width(), img.get_height()
            k2 = min(PIC / float(iw), PIC / float(ih), 4.0)
            ctx.save()
            ctx.translate(x + 16 + (PIC - iw * k2) / 2, y + 4 + (PIC - ih * k2) / 2)
            ctx.scale(k2, k2)
            ctx.set_source_surface(img, 0, 0)
            ctx.paint()
            ctx.restore()
            label = '%s  %dx%d' % (rel[len(group) + 1:] if rel.startswith(group + '/') else rel, iw, ih)
        else:
            label = rel
        ctx.set_source_rgb(0.15, 0.15, 0.2)
        ext = ctx.text_extents(label)
        ctx.move_to(x + max(2, (CELL_W - ext.width) / 2), y + PIC + 20)
        ctx.show_text(label)
    surf.write_to_png(out)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    pack, out_dir = argv[1], argv[2]
    wanted = argv[3] if len(argv) > 3 else ''
    groups = {}
    for root, _, names in os.walk(pack):
        for n in names:
            if n.endswith('.png'):
                rel = os.path.relpath(os.path.join(root, n), pack).replace(os.sep, '/')
                if wanted in rel:
                    groups.setdefault(group_of(rel), []).append(rel)
    os.makedirs(out_dir, exist_ok=True)
    for g in sorted(groups):
        out = os.path.join(out_dir, g.replace('/', '_') + '.png')
        sheet(pack, g, sorted(groups[g]), out)
        print(out)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.dont_write_bytecode = True
    import layouts
    for path, src in sorted(layouts.sources().items()):
        if wanted in path:
            out = os.path.join(out_dir, 'layout_' + path.replace('/', '_').replace('.json', '.png'))
            layouts.preview(src, pack=pack).write_to_png(out)
            print(out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
