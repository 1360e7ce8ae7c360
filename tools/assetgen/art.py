"""Drawing primitives of the pack's flat-vector style: soft outlines, rounded
shapes, glossy highlights. Every picture function in pictures.py is built from
these. Pure functions of their arguments, so the pack is the same on every run."""

import math
import random

import cairo


def rgb(value, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) floats."""
    v = value.lstrip('#')
    return (int(v[0:2], 16) / 255.0, int(v[2:4], 16) / 255.0, int(v[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    """Blend two colours (tuples or hex strings); t = 0 gives a."""
    a = rgb(a) if isinstance(a, str) else a
    b = rgb(b) if isinstance(b, str) else b
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighter(c, t=0.4):
    return mix(c, '#ffffff', t)


def darker(c, t=0.3):
    return mix(c, '#000000', t)


def with_alpha(c, a):
    c = rgb(c) if isinstance(c, str) else c
    return (c[0], c[1], c[2], a)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


def y_up(ctx, h, ox=0.0, oy=0.0):
    """Switch the context to y-up coordinates whose origin is (ox, oy) of the design space."""
    ctx.translate(0, h)
    ctx.scale(1, -1)
    ctx.translate(-ox, -oy)


def set_color(ctx, c):
    c = rgb(c) if isinstance(c, str) else c
    ctx.set_source_rgba(*c)


# ---------------------------------------------------------------- paths

def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, x, y, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def capsule(ctx, p0, p1, width):
    """A stadium from p0 to p1 (the round ends are centred on the points)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    a = math.atan2(dy, dx)
    r = width / 2.0
    ctx.new_sub_path()
    ctx.arc(p1[0], p1[1], r, a - math.pi / 2, a + math.pi / 2)
    ctx.arc(p0[0], p0[1], r, a + math.pi / 2, a + 3 * math.pi / 2)
    ctx.close_path()


def polygon(ctx, pts):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(ctx, cx, cy, r_out, r_in=None, n=5, rot=-math.pi / 2):
    polygon(ctx, star_points(cx, cy, r_out, r_in if r_in else r_out * 0.48, n, rot))




def heart(ctx, cx, cy, s):
    """Heart of width about 2s centred at (cx, cy), y down (picture space)."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.25, cy + s * 0.1, cx - s * 1.05, cy - s * 0.95, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 1.05, cy - s * 0.95, cx + s * 1.25, cy + s * 0.1, cx, cy + s * 0.95)
    ctx.close_path()


def flower(ctx, cx, cy, r, petals=5, petal=0.55, rot=-math.pi / 2):
    """Petal ring (each petal a circle) around a centre."""
    for i in range(petals):
        a = rot + 2 * math.pi * i / petals
        circle(ctx, cx + r * (1 - petal) * math.cos(a), cy + r * (1 - petal) * math.sin(a), r * petal)


def drop(ctx, cx, cy, r):
    """A tear drop pointing up, y down."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r * 1.6)
    ctx.curve_to(cx + r * 0.4, cy - r * 0.9, cx + r, cy - r * 0.4, cx + r, cy + r * 0.1)
    ctx.arc(cx, cy + r * 0.1, r, 0, math.pi)
    ctx.curve_to(cx - r, cy - r * 0.4, cx - r * 0.4, cy - r * 0.9, cx, cy - r * 1.6)
    ctx.close_path()


# ---------------------------------------------------------------- painting

def fill_each(ctx):
    """Fill every sub-path of the current path on its own, so overlapping
    shapes never cancel out whichever way they wind; clears the path."""
    path = list(ctx.copy_path())
    ctx.new_path()
    current = []
    for kind, pts in path + [(cairo.PATH_MOVE_TO, None)]:
        if kind == cairo.PATH_MOVE_TO and current:
            for k, q in current:
                if k == cairo.PATH_MOVE_TO:
                    ctx.move_to(*q)
                elif k == cairo.PATH_LINE_TO:
                    ctx.line_to(*q)
                elif k == cairo.PATH_CURVE_TO:
                    ctx.curve_to(*q)
                else:
                    ctx.close_path()
            ctx.fill()
            current = []
        if pts is not None:
            current.append((kind, pts))


def fill_outlined(ctx, build, fill, outline=None, lw=4.0):
    """Draw a soft outline around the union of build()'s path, then fill it.
    Stroking twice the line width and filling over it leaves a clean outside edge."""
    if outline is not None:
        ctx.new_path()
        build()
        set_color(ctx, outline)
        ctx.set_line_width(lw * 2)
        ctx.stroke()
    ctx.new_path()
    build()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        set_color(ctx, fill)
    fill_each(ctx)


def vgrad(y0, y1, c0, c1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *(rgb(c0) if isinstance(c0, str) else c0))
    g.add_color_stop_rgba(1, *(rgb(c1) if isinstance(c1, str) else c1))
    return g


def rgrad(cx, cy, r, c0, c1, r0=0.0):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r)
    g.add_color_stop_rgba(0, *(rgb(c0) if isinstance(c0, str) else c0))
    g.add_color_stop_rgba(1, *(rgb(c1) if isinstance(c1, str) else c1))
    return g


def gloss(ctx, x, y, rx, ry, alpha=0.55, angle=-0.5):
    """White oval highlight."""
    ellipse(ctx, x, y, rx, ry, angle)
    set_color(ctx, (1, 1, 1, alpha))
    ctx.fill()


def sparkle(ctx, x, y, r, c=(1, 1, 1, 0.95)):
    """Four-pointed twinkle."""
    ctx.new_sub_path()
    ctx.move_to(x, y - r)
    ctx.curve_to(x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y)
    ctx.curve_to(x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r)
    ctx.curve_to(x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y)
    ctx.curve_to(x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r)
    ctx.close_path()
    set_color(ctx, c)
    ctx.fill()


def text(ctx, s, x, y, size, color, bold=True, outline=None, lw=4.0, align='center'):
    """Centred text at baseline-middle (x, y) in picture space (y down)."""
    ctx.save()
    ctx.select_font_face('DejaVu Sans', cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if align == 'center':
        tx = x - ext.width / 2 - ext.x_bearing
    else:
        tx = x
    ty = y - ext.height / 2 - ext.y_bearing
    if outline is not None:
        ctx.move_to(tx, ty)
        ctx.text_path(s)
        set_color(ctx, outline)
        ctx.set_line_width(lw * 2)
        ctx.stroke()
    ctx.move_to(tx, ty)
    ctx.text_path(s)
    set_color(ctx, color)
    ctx.fill()
    ctx.restore()


def confetti(ctx, w, h, colors, n, seed, size=(4, 10), alpha=1.0):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.uniform(*size)
        set_color(ctx, with_alpha(rnd.choice(colors), alpha))
        k = rnd.randrange(3)
        if k == 0:
            circle(ctx, x, y, r / 2)
        elif k == 1:
            star(ctx, x, y, r * 0.7, rot=rnd.uniform(0, 6.28))
        else:
            ellipse(ctx, x, y, r * 0.6, r * 0.25, rnd.uniform(0, 3.14))
        ctx.fill()
