#!/usr/bin/env python3
"""One picture of a whole play-through: every screenshot, in the order given,
scaled into a grid cell with its step's name (the file name without .png)
under it, on white. Cells share one height; wide screenshots get wide cells.

usage: contact_sheet.py OUT.png SCREENSHOT.png...  (ordered; missing files are named and skipped)"""

import os
import sys

import cairo

THUMB_H = 300
LABEL_H = 34
GAP = 14
ROW_W = 1800


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, paths = argv[1], argv[2:]
    pictures = []
    for path in paths:
        if not os.path.isfile(path):
            print('contact_sheet: no screenshot %s' % path, file=sys.stderr)
            continue
        surface = cairo.ImageSurface.create_from_png(path)
        w, h = surface.get_width(), surface.get_height()
        pictures.append((os.path.splitext(os.path.basename(path))[0], surface, THUMB_H * w / float(h)))
    if not pictures:
        print('contact_sheet: nothing to put on the sheet', file=sys.stderr)
        return 1
    # Lay the cells out in rows no wider than ROW_W.
    rows, row, x = [], [], GAP
    for item in pictures:
        if row and x + item[2] + GAP > ROW_W:
            rows.append(row)
            row, x = [], GAP
        row.append(item)
        x += item[2] + GAP
    rows.append(row)
    width = int(max(GAP + sum(i[2] + GAP for i in r) for r in rows))
    height = int(GAP + len(rows) * (THUMB_H + LABEL_H + GAP))
    sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    ctx.select_font_face('DejaVu Sans', cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(17)
    y = GAP
    for r in rows:
        x = GAP
        for name, surface, w in r:
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(w / surface.get_width(), THUMB_H / float(surface.get_height()))
            ctx.set_source_surface(surface, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()
            ctx.set_source_rgb(0.6, 0.6, 0.65)
            ctx.set_line_width(1)
            ctx.rectangle(x - 0.5, y - 0.5, w + 1, THUMB_H + 1)
            ctx.stroke()
            # The whole name, in smaller type when the cell is narrow.
            label, size = name, 17
            while ctx.text_extents(label).width > w and size > 10:
                size -= 1
                ctx.set_font_size(size)
            ext = ctx.text_extents(label)
            ctx.set_source_rgb(0.15, 0.15, 0.2)
            ctx.move_to(x + (w - ext.width) / 2 - ext.x_bearing, y + THUMB_H + 23)
            ctx.show_text(label)
            ctx.set_font_size(17)
            x += w + GAP
        y += THUMB_H + LABEL_H + GAP
    sheet.write_to_png(out)
    print(out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
