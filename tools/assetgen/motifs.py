"""Small illustrated motifs (hearts, bows, crowns, fruit...) shared by the
stickers, clay pieces, hand prints, nail patterns and theme cards. Each motif
draws itself centred at (x, y), about 2s wide, in picture space (y down), in
the pack's outlined style. `line=True` draws only the outline (hand prints)."""

import math

from art import (capsule, circle, darker, ellipse, fill_outlined, flower, gloss, heart,
                 lighter, polygon, rgb, rounded_rect, set_color, sparkle, star)


class Pen:
    """Colour and outline settings for one motif."""

    def __init__(self, ctx, main, second, lw, line=False):
        self.ctx = ctx
        self.main = rgb(main) if isinstance(main, str) else main
        self.second = rgb(second) if isinstance(second, str) else second
        self.lw = lw
        self.line = line

    def shape(self, build, color=None, outline=True):
        c = color if color is not None else self.main
        if self.line:
            build()
            set_color(self.ctx, darker(self.main, 0.15))
            self.ctx.set_line_width(self.lw)
            self.ctx.stroke()
            return
        fill_outlined(self.ctx, build, c, darker(c, 0.35) if outline else None, self.lw / 2)

    def shine(self, x, y, rx, ry):
        if not self.line:
            gloss(self.ctx, x, y, rx, ry, 0.5)


def m_heart(p, x, y, s):
    p.shape(lambda: heart(p.ctx, x, y, s * 0.95))
    p.shine(x - s * 0.45, y - s * 0.35, s * 0.22, s * 0.12)


def m_star(p, x, y, s):
    p.shape(lambda: star(p.ctx, x, y + s * 0.08, s, s * 0.5))
    p.shine(x - s * 0.2, y - s * 0.2, s * 0.16, s * 0.09)


def m_flower(p, x, y, s):
    p.shape(lambda: flower(p.ctx, x, y, s, 5, 0.5))
    p.shape(lambda: circle(p.ctx, x, y, s * 0.32), p.second)


def m_daisy(p, x, y, s):
    p.shape(lambda: [ellipse(p.ctx, x + s * 0.55 * math.cos(a), y + s * 0.55 * math.sin(a), s * 0.45, s * 0.17, a)
                     for a in [i * math.pi / 4 for i in range(8)]], (1, 1, 1, 1))
    p.shape(lambda: circle(p.ctx, x, y, s * 0.3), p.main)


def m_butterfly(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [ellipse(ctx, x - s * 0.48, y - s * 0.3, s * 0.5, s * 0.42, -0.5),
                     ellipse(ctx, x + s * 0.48, y - s * 0.3, s * 0.5, s * 0.42, 0.5)])
    p.shape(lambda: [ellipse(ctx, x - s * 0.4, y + s * 0.38, s * 0.36, s * 0.3, 0.4),
                     ellipse(ctx, x + s * 0.4, y + s * 0.38, s * 0.36, s * 0.3, -0.4)], p.second)
    p.shape(lambda: ellipse(ctx, x, y, s * 0.12, s * 0.6), darker(p.main, 0.45))


def m_bow(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [polygon(ctx, [(x, y), (x - s, y - s * 0.6), (x - s * 0.9, y + s * 0.6)]),
                     polygon(ctx, [(x, y), (x + s, y - s * 0.6), (x + s * 0.9, y + s * 0.6)])])
    p.shape(lambda: rounded_rect(ctx, x - s * 0.22, y - s * 0.28, s * 0.44, s * 0.56, s * 0.15), lighter(p.main, 0.2))


def m_crown(p, x, y, s):
    pts = [(x - s, y + s * 0.55), (x - s, y - s * 0.45), (x - s * 0.5, y + s * 0.05), (x, y - s * 0.7),
           (x + s * 0.5, y + s * 0.05), (x + s, y - s * 0.45), (x + s, y + s * 0.55)]
    p.shape(lambda: polygon(p.ctx, pts))
    for cx in (-0.55, 0.0, 0.55):
        p.shape(lambda cx=cx: circle(p.ctx, x + cx * s, y + s * 0.3, s * 0.13), p.second)


def m_moon(p, x, y, s):
    ctx = p.ctx

    def build():
        ctx.new_sub_path()
        ctx.arc(x, y, s * 0.9, math.pi * 0.35, math.pi * 1.65)
        ctx.arc_negative(x + s * 0.45, y - s * 0.05, s * 0.7, math.pi * 1.45, math.pi * 0.55)
        ctx.close_path()
    p.shape(build)


def m_cloud(p, x, y, s):
    p.shape(lambda: [circle(p.ctx, x - s * 0.5, y + s * 0.12, s * 0.42), circle(p.ctx, x + s * 0.1, y - s * 0.15, s * 0.55),
                     circle(p.ctx, x + s * 0.6, y + s * 0.15, s * 0.38),
                     rounded_rect(p.ctx, x - s * 0.9, y + s * 0.05, s * 1.8, s * 0.5, s * 0.25)], (1, 1, 1, 1))


def m_rainbow(p, x, y, s):
    ctx = p.ctx
    cols = ['#ff5a6e', '#ffb347', '#ffe66b', '#7ed957', '#5ec8f2', '#b58cff']
    for i, c in enumerate(cols):
        r = s * (1.0 - i * 0.12)

        def build(r=r):
            ctx.new_sub_path()
            ctx.arc(x, y + s * 0.45, r, math.pi, 2 * math.pi)
            ctx.arc_negative(x, y + s * 0.45, r - s * 0.12, 2 * math.pi, math.pi)
            ctx.close_path()
        p.shape(build, rgb(c), outline=(i == 0))


def m_cherry(p, x, y, s):
    ctx = p.ctx
    ctx.set_line_width(s * 0.08)
    set_color(ctx, '#5a8f29')
    ctx.move_to(x - s * 0.4, y + s * 0.3)
    ctx.curve_to(x - s * 0.3, y - s * 0.3, x, y - s * 0.7, x + s * 0.15, y - s * 0.85)
    ctx.move_to(x + s * 0.45, y + s * 0.35)
    ctx.curve_to(x + s * 0.4, y - s * 0.2, x + s * 0.25, y - s * 0.6, x + s * 0.15, y - s * 0.85)
    ctx.stroke()
    for cx, cy in ((-0.42, 0.45), (0.45, 0.5)):
        p.shape(lambda cx=cx, cy=cy: circle(ctx, x + cx * s, y + cy * s, s * 0.4))
        p.shine(x + cx * s - s * 0.14, y + cy * s - s * 0.14, s * 0.1, s * 0.06)


def m_strawberry(p, x, y, s):
    ctx = p.ctx

    def body():
        ctx.new_sub_path()
        ctx.move_to(x, y + s)
        ctx.curve_to(x - s * 1.1, y + s * 0.2, x - s * 0.9, y - s * 0.7, x, y - s * 0.55)
        ctx.curve_to(x + s * 0.9, y - s * 0.7, x + s * 1.1, y + s * 0.2, x, y + s)
        ctx.close_path()
    p.shape(body, rgb('#ff4d5e'))
    p.shape(lambda: star(ctx, x, y - s * 0.6, s * 0.45, s * 0.2, 5, math.pi / 2), rgb('#5cc15c'))
    if not p.line:
        for dx, dy in ((-0.35, -0.1), (0.3, -0.15), (0, 0.2), (-0.3, 0.4), (0.32, 0.38), (0, 0.65)):
            ellipse(ctx, x + dx * s, y + dy * s, s * 0.05, s * 0.08)
            set_color(ctx, '#ffe9a8')
            ctx.fill()


def m_note(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [ellipse(ctx, x - s * 0.45, y + s * 0.55, s * 0.32, s * 0.24, -0.4),
                     ellipse(ctx, x + s * 0.5, y + s * 0.38, s * 0.32, s * 0.24, -0.4),
                     polygon(ctx, [(x - s * 0.2, y + s * 0.5), (x - s * 0.2, y - s * 0.7), (x + s * 0.75, y - s * 0.9),
                                   (x + s * 0.75, y + s * 0.35), (x + s * 0.62, y + s * 0.35), (x + s * 0.62, y - s * 0.6),
                                   (x - s * 0.07, y - s * 0.45), (x - s * 0.07, y + s * 0.5)])])


def m_lollipop(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: rounded_rect(ctx, x - s * 0.07, y, s * 0.14, s, s * 0.07), (1, 1, 1, 1))
    p.shape(lambda: circle(ctx, x, y - s * 0.3, s * 0.65))
    if not p.line:
        ctx.set_line_width(s * 0.14)
        set_color(ctx, lighter(p.main, 0.6))
        ctx.new_path()
        for i in range(40):
            a = i * 0.35
            r = s * 0.55 * i / 40
            ctx.line_to(x + r * math.cos(a), y - s * 0.3 + r * math.sin(a))
        ctx.stroke()


def m_cupcake(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: polygon(ctx, [(x - s * 0.7, y), (x + s * 0.7, y), (x + s * 0.5, y + s * 0.9), (x - s * 0.5, y + s * 0.9)]), p.second)
    p.shape(lambda: [circle(ctx, x - s * 0.45, y - s * 0.05, s * 0.38), circle(ctx, x + s * 0.45, y - s * 0.05, s * 0.38),
                     circle(ctx, x, y - s * 0.4, s * 0.5)], lighter(p.main, 0.3))
    p.shape(lambda: circle(ctx, x, y - s * 0.92, s * 0.18), rgb('#ff4d5e'))


def m_balloon(p, x, y, s):
    ctx = p.ctx
    ctx.set_line_width(s * 0.05)
    set_color(ctx, darker(p.main, 0.4))
    ctx.move_to(x, y + s * 0.5)
    ctx.curve_to(x - s * 0.2, y + s * 0.7, x + s * 0.2, y + s * 0.85, x, y + s)
    ctx.stroke()
    p.shape(lambda: [ellipse(ctx, x, y - s * 0.2, s * 0.62, s * 0.75), polygon(ctx, [(x, y + s * 0.5), (x - s * 0.12, y + s * 0.62), (x + s * 0.12, y + s * 0.62)])])
    p.shine(x - s * 0.25, y - s * 0.5, s * 0.14, s * 0.22)


def m_gift(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: rounded_rect(ctx, x - s * 0.75, y - s * 0.25, s * 1.5, s * 1.1, s * 0.12))
    p.shape(lambda: rounded_rect(ctx, x - s * 0.85, y - s * 0.5, s * 1.7, s * 0.35, s * 0.1), lighter(p.main, 0.2))
    p.shape(lambda: rounded_rect(ctx, x - s * 0.14, y - s * 0.5, s * 0.28, s * 1.35, 2), p.second, outline=False)
    p.shape(lambda: [ellipse(ctx, x - s * 0.3, y - s * 0.68, s * 0.3, s * 0.17, 0.4), ellipse(ctx, x + s * 0.3, y - s * 0.68, s * 0.3, s * 0.17, -0.4)], p.second)


def m_candy(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [polygon(ctx, [(x - s * 0.45, y), (x - s, y - s * 0.45), (x - s, y + s * 0.45)]),
                     polygon(ctx, [(x + s * 0.45, y), (x + s, y - s * 0.45), (x + s, y + s * 0.45)])], p.second)
    p.shape(lambda: ellipse(ctx, x, y, s * 0.55, s * 0.45))
    p.shine(x - s * 0.15, y - s * 0.2, s * 0.15, s * 0.08)


def m_snowflake(p, x, y, s):
    ctx = p.ctx
    c = p.main
    for width, col in ((s * 0.26, darker(c, 0.35)), (s * 0.16, c)):
        ctx.set_line_width(width)
        set_color(ctx, col)
        for i in range(6):
            a = i * math.pi / 3
            ex, ey = x + s * math.cos(a), y + s * math.sin(a)
            ctx.move_to(x, y)
            ctx.line_to(ex, ey)
            for sgn in (-1, 1):
                mx, my = x + s * 0.6 * math.cos(a), y + s * 0.6 * math.sin(a)
                ctx.move_to(mx, my)
                ctx.line_to(mx + s * 0.3 * math.cos(a + sgn * 0.9), my + s * 0.3 * math.sin(a + sgn * 0.9))
        ctx.stroke()


def m_leaf(p, x, y, s):
    ctx = p.ctx

    def build():
        ctx.new_sub_path()
        ctx.move_to(x - s * 0.8, y + s * 0.8)
        ctx.curve_to(x - s * 0.9, y - s * 0.4, x + s * 0.2, y - s * 0.9, x + s * 0.85, y - s * 0.85)
        ctx.curve_to(x + s * 0.9, y - s * 0.1, x + s * 0.3, y + s * 0.9, x - s * 0.8, y + s * 0.8)
        ctx.close_path()
    p.shape(build)
    ctx.set_line_width(s * 0.06)
    set_color(ctx, darker(p.main, 0.3))
    ctx.move_to(x - s * 0.8, y + s * 0.8)
    ctx.line_to(x + s * 0.5, y - s * 0.5)
    ctx.stroke()


def m_bell(p, x, y, s):
    ctx = p.ctx

    def build():
        ctx.new_sub_path()
        ctx.move_to(x - s * 0.85, y + s * 0.55)
        ctx.curve_to(x - s * 0.5, y + s * 0.3, x - s * 0.7, y - s * 0.75, x, y - s * 0.75)
        ctx.curve_to(x + s * 0.7, y - s * 0.75, x + s * 0.5, y + s * 0.3, x + s * 0.85, y + s * 0.55)
        ctx.close_path()
    p.shape(lambda: circle(ctx, x, y + s * 0.7, s * 0.2), p.second)
    p.shape(build)
    p.shape(lambda: circle(ctx, x, y - s * 0.85, s * 0.14), p.second)
    p.shine(x - s * 0.3, y - s * 0.2, s * 0.1, s * 0.25)


def m_teacup(p, x, y, s):
    ctx = p.ctx

    def cup():
        ctx.new_sub_path()
        ctx.move_to(x - s * 0.85, y - s * 0.3)
        ctx.line_to(x + s * 0.65, y - s * 0.3)
        ctx.curve_to(x + s * 0.65, y + s * 0.5, x + s * 0.3, y + s * 0.6, x - s * 0.1, y + s * 0.6)
        ctx.curve_to(x - s * 0.5, y + s * 0.6, x - s * 0.85, y + s * 0.5, x - s * 0.85, y - s * 0.3)
        ctx.close_path()
    p.shape(lambda: ellipse(ctx, x - s * 0.1, y + s * 0.68, s * 0.95, s * 0.18), p.second)
    ctx.set_line_width(s * 0.14)
    set_color(ctx, darker(p.main, 0.35))
    ctx.arc(x + s * 0.7, y, s * 0.25, -1.4, 1.4)
    ctx.stroke()
    p.shape(cup)
    p.shape(lambda: heart(ctx, x - s * 0.1, y + s * 0.12, s * 0.2), p.second, outline=False)


def m_icecream(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: polygon(ctx, [(x - s * 0.5, y), (x + s * 0.5, y), (x, y + s)]), rgb('#f2c27a'))
    p.shape(lambda: [circle(ctx, x, y - s * 0.3, s * 0.5), circle(ctx, x - s * 0.35, y - s * 0.05, s * 0.28),
                     circle(ctx, x + s * 0.35, y - s * 0.05, s * 0.28)])
    p.shape(lambda: circle(ctx, x + s * 0.05, y - s * 0.85, s * 0.15), rgb('#ff4d5e'))


def m_macaron(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: ellipse(ctx, x, y + s * 0.3, s * 0.9, s * 0.38))
    p.shape(lambda: rounded_rect(ctx, x - s * 0.82, y - s * 0.12, s * 1.64, s * 0.26, s * 0.12), (1, 1, 1, 1))
    p.shape(lambda: ellipse(ctx, x, y - s * 0.32, s * 0.9, s * 0.38))
    p.shine(x - s * 0.35, y - s * 0.45, s * 0.22, s * 0.08)


def m_lightning(p, x, y, s):
    p.shape(lambda: polygon(p.ctx, [(x + s * 0.2, y - s), (x - s * 0.6, y + s * 0.15), (x - s * 0.05, y + s * 0.15),
                                    (x - s * 0.25, y + s), (x + s * 0.6, y - s * 0.2), (x + s * 0.05, y - s * 0.2)]))


def m_mic(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: polygon(ctx, [(x - s * 0.22, y), (x + s * 0.22, y), (x + s * 0.12, y + s), (x - s * 0.12, y + s)]), rgb('#3d3d4e'))
    p.shape(lambda: circle(ctx, x, y - s * 0.35, s * 0.5))
    if not p.line:
        set_color(ctx, darker(p.main, 0.25))
        for i in range(-2, 3):
            circle(ctx, x + i * s * 0.18, y - s * 0.35, s * 0.05)
            ctx.fill()


def m_rose(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [ellipse(ctx, x - s * 0.55, y + s * 0.6, s * 0.4, s * 0.18, -0.5), ellipse(ctx, x + s * 0.55, y + s * 0.6, s * 0.4, s * 0.18, 0.5)], rgb('#5cc15c'))
    p.shape(lambda: circle(ctx, x, y, s * 0.75))
    ctx.set_line_width(s * 0.07)
    set_color(ctx, darker(p.main, 0.3))
    for r, a0 in ((0.5, 0.3), (0.32, 2.2), (0.15, 4.0)):
        ctx.new_sub_path()
        ctx.arc(x, y, s * r, a0, a0 + 4.2)
        ctx.stroke()


def m_wand(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: capsule(ctx, (x - s * 0.7, y + s * 0.8), (x + s * 0.1, y - s * 0.1), s * 0.14), rgb('#ffffff'))
    p.shape(lambda: star(ctx, x + s * 0.3, y - s * 0.35, s * 0.62, s * 0.3))
    if not p.line:
        sparkle(ctx, x - s * 0.55, y - s * 0.6, s * 0.22)
        sparkle(ctx, x + s * 0.8, y + s * 0.35, s * 0.16)


def m_castle(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [rounded_rect(ctx, x - s * 0.6, y - s * 0.2, s * 1.2, s * 1.1, 3),
                     rounded_rect(ctx, x - s * 0.95, y - s * 0.45, s * 0.4, s * 1.35, 3),
                     rounded_rect(ctx, x + s * 0.55, y - s * 0.45, s * 0.4, s * 1.35, 3)])
    p.shape(lambda: [polygon(ctx, [(x - s, y - s * 0.45), (x - s * 0.75, y - s), (x - s * 0.5, y - s * 0.45)]),
                     polygon(ctx, [(x + s * 0.5, y - s * 0.45), (x + s * 0.75, y - s), (x + s, y - s * 0.45)]),
                     polygon(ctx, [(x - s * 0.45, y - s * 0.2), (x, y - s * 0.85), (x + s * 0.45, y - s * 0.2)])], p.second)
    p.shape(lambda: rounded_rect(ctx, x - s * 0.2, y + s * 0.4, s * 0.4, s * 0.5, s * 0.2), darker(p.main, 0.3), outline=False)


def m_sun(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: star(ctx, x, y, s, s * 0.72, 12, 0), rgb('#ffb347'))
    p.shape(lambda: circle(ctx, x, y, s * 0.62), rgb('#ffe066'))


def m_clover(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: capsule(ctx, (x, y + s * 0.2), (x + s * 0.2, y + s * 0.95), s * 0.12))
    p.shape(lambda: [heart(ctx, x + s * 0.42 * math.cos(a), y + s * 0.42 * math.sin(a), s * 0.42)
                     for a in (-math.pi / 2, math.pi / 6, 5 * math.pi / 6)])


def m_bear(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: [circle(ctx, x - s * 0.6, y - s * 0.55, s * 0.3), circle(ctx, x + s * 0.6, y - s * 0.55, s * 0.3),
                     circle(ctx, x, y + s * 0.05, s * 0.8)])
    p.shape(lambda: ellipse(ctx, x, y + s * 0.3, s * 0.35, s * 0.26), lighter(p.main, 0.5))
    if not p.line:
        set_color(ctx, '#3a2a2a')
        for dx in (-0.3, 0.3):
            circle(ctx, x + dx * s, y - s * 0.1, s * 0.08)
            ctx.fill()
        ellipse(ctx, x, y + s * 0.22, s * 0.1, s * 0.07)
        ctx.fill()


def m_smiley(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: circle(ctx, x, y, s * 0.9))
    ctx.set_line_width(s * 0.1)
    set_color(ctx, '#4a3030')
    for dx in (-0.32, 0.32):
        circle(ctx, x + dx * s, y - s * 0.2, s * 0.09)
        ctx.fill()
    ctx.arc(x, y + s * 0.05, s * 0.45, 0.5, math.pi - 0.5)
    ctx.stroke()
    if not p.line:
        set_color(ctx, (1, 0.5, 0.6, 0.6))
        for dx in (-0.55, 0.55):
            ellipse(ctx, x + dx * s, y + s * 0.2, s * 0.14, s * 0.08)
            ctx.fill()


def m_fruit_slice(p, x, y, s):
    """Citrus slice (clay cane look)."""
    ctx = p.ctx
    p.shape(lambda: circle(ctx, x, y, s * 0.95))
    p.shape(lambda: circle(ctx, x, y, s * 0.78), (1, 1, 1, 1), outline=False)
    for i in range(8):
        a0 = i * math.pi / 4 + 0.08

        def seg(a0=a0):
            ctx.new_sub_path()
            ctx.move_to(x + s * 0.08 * math.cos(a0 + 0.35), y + s * 0.08 * math.sin(a0 + 0.35))
            ctx.arc(x, y, s * 0.68, a0, a0 + math.pi / 4 - 0.16)
            ctx.close_path()
        p.shape(seg, lighter(p.main, 0.25), outline=False)


def m_watermelon(p, x, y, s):
    ctx = p.ctx

    def rind():
        ctx.new_sub_path()
        ctx.arc_negative(x, y - s * 0.3, s, math.pi, 0)
        ctx.close_path()

    def flesh():
        ctx.new_sub_path()
        ctx.arc_negative(x, y - s * 0.3, s * 0.8, math.pi, 0)
        ctx.close_path()
    p.shape(rind, rgb('#5cc15c'))
    p.shape(flesh, rgb('#ff5a6e'), outline=False)
    set_color(ctx, '#3a2a2a')
    for dx, dy in ((-0.4, 0.1), (0, 0.25), (0.4, 0.1), (-0.15, -0.05), (0.2, -0.05)):
        ellipse(ctx, x + dx * s, y + dy * s, s * 0.05, s * 0.09)
        ctx.fill()


def m_shell(p, x, y, s):
    ctx = p.ctx

    def build():
        ctx.new_sub_path()
        ctx.move_to(x - s * 0.25, y + s * 0.8)
        ctx.arc(x, y - s * 0.05, s * 0.9, math.pi * 0.75, math.pi * 2.25)
        ctx.line_to(x + s * 0.25, y + s * 0.8)
        ctx.close_path()
    p.shape(build)
    ctx.set_line_width(s * 0.06)
    set_color(ctx, darker(p.main, 0.3))
    for i in range(-2, 3):
        ctx.move_to(x, y + s * 0.7)
        ctx.line_to(x + i * s * 0.32, y - s * 0.75 + abs(i) * s * 0.18)
    ctx.stroke()


def m_pearl(p, x, y, s):
    ctx = p.ctx
    p.shape(lambda: circle(ctx, x, y, s * 0.85))
    p.shine(x - s * 0.3, y - s * 0.3, s * 0.25, s * 0.16)


MOTIFS = {
    'heart': m_heart, 'star': m_star, 'flower': m_flower, 'daisy': m_daisy, 'butterfly': m_butterfly,
    'bow': m_bow, 'crown': m_crown, 'moon': m_moon, 'cloud': m_cloud, 'rainbow': m_rainbow,
    'cherry': m_cherry, 'strawberry': m_strawberry, 'note': m_note, 'lollipop': m_lollipop,
    'cupcake': m_cupcake, 'balloon': m_balloon, 'gift': m_gift, 'candy': m_candy,
    'snowflake': m_snowflake, 'leaf': m_leaf, 'bell': m_bell, 'teacup': m_teacup,
    'icecream': m_icecream, 'macaron': m_macaron, 'lightning': m_lightning, 'mic': m_mic,
    'rose': m_rose, 'wand': m_wand, 'castle': m_castle, 'sun': m_sun, 'clover': m_clover,
    'bear': m_bear, 'smiley': m_smiley, 'slice': m_fruit_slice, 'watermelon': m_watermelon,
    'shell': m_shell, 'pearl': m_pearl,
}


def draw(ctx, name, x, y, s, main, second='#ffffff', lw=None, line=False):
    pen = Pen(ctx, main, second, lw if lw is not None else max(1.5, s * 0.12), line)
    ctx.save()
    MOTIFS[name](pen, x, y, s)
    ctx.restore()
