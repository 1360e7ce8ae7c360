"""White pictograms drawn on the round buttons: home, music, camera, undo and
the category symbols of the toolbar. Each glyph fits a circle of radius s
around (x, y), picture space (y down)."""

import math

from art import (circle, drop, ellipse, flower, heart, polygon, rgb, rounded_rect,
                 set_color, sparkle, star)


def _stroke(ctx, w):
    ctx.set_line_width(w)
    ctx.stroke()


def g_home(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.8, y - s * 0.05), (x, y - s * 0.8), (x + s * 0.8, y - s * 0.05)])
    ctx.fill()
    rounded_rect(ctx, x - s * 0.55, y - s * 0.15, s * 1.1, s * 0.85, s * 0.1)
    ctx.fill()


def g_note(ctx, x, y, s):
    ellipse(ctx, x - s * 0.35, y + s * 0.5, s * 0.3, s * 0.22, -0.4)
    ctx.fill()
    rounded_rect(ctx, x - s * 0.12, y - s * 0.7, s * 0.16, s * 1.2, 2)
    ctx.fill()
    polygon(ctx, [(x - s * 0.05, y - s * 0.7), (x + s * 0.6, y - s * 0.45), (x + s * 0.6, y - s * 0.2), (x - s * 0.05, y - s * 0.42)])
    ctx.fill()


def g_note_off(ctx, x, y, s):
    g_note(ctx, x, y, s)
    ctx.save()
    set_color(ctx, '#ff4f6b')
    ctx.move_to(x - s * 0.75, y - s * 0.75)
    ctx.line_to(x + s * 0.75, y + s * 0.75)
    _stroke(ctx, s * 0.2)
    ctx.restore()


def g_reset(ctx, x, y, s):
    ctx.new_sub_path()
    ctx.arc(x, y, s * 0.6, -math.pi * 0.35, math.pi * 1.4)
    _stroke(ctx, s * 0.22)
    a = -math.pi * 0.35
    px, py = x + s * 0.6 * math.cos(a), y + s * 0.6 * math.sin(a)
    polygon(ctx, [(px - s * 0.35, py - s * 0.15), (px + s * 0.2, py - s * 0.4), (px + s * 0.12, py + s * 0.25)])
    ctx.fill()


def g_camera(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.85, y - s * 0.45, s * 1.7, s * 1.1, s * 0.2)
    rounded_rect(ctx, x - s * 0.35, y - s * 0.65, s * 0.7, s * 0.3, s * 0.08)
    ctx.fill()
    ctx.save()
    ctx.set_operator(0)  # clear: a see-through lens
    circle(ctx, x, y + s * 0.1, s * 0.36)
    ctx.fill()
    ctx.restore()
    circle(ctx, x, y + s * 0.1, s * 0.22)
    ctx.fill()


def g_picture(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.8, y - s * 0.65, s * 1.6, s * 1.3, s * 0.15)
    _stroke(ctx, s * 0.16)
    polygon(ctx, [(x - s * 0.6, y + s * 0.45), (x - s * 0.15, y - s * 0.1), (x + s * 0.2, y + s * 0.25), (x + s * 0.35, y + s * 0.1), (x + s * 0.6, y + s * 0.45)])
    ctx.fill()
    circle(ctx, x + s * 0.35, y - s * 0.3, s * 0.14)
    ctx.fill()


def g_trophy(ctx, x, y, s):
    ctx.new_sub_path()
    ctx.move_to(x - s * 0.55, y - s * 0.7)
    ctx.line_to(x + s * 0.55, y - s * 0.7)
    ctx.curve_to(x + s * 0.55, y + s * 0.1, x + s * 0.2, y + s * 0.2, x, y + s * 0.2)
    ctx.curve_to(x - s * 0.2, y + s * 0.2, x - s * 0.55, y + s * 0.1, x - s * 0.55, y - s * 0.7)
    ctx.fill()
    rounded_rect(ctx, x - s * 0.1, y + s * 0.15, s * 0.2, s * 0.35, 2)
    rounded_rect(ctx, x - s * 0.45, y + s * 0.45, s * 0.9, s * 0.22, s * 0.08)
    ctx.fill()
    ctx.new_sub_path()
    ctx.arc(x + s * 0.55, y - s * 0.4, s * 0.25, -math.pi / 2, math.pi / 2)
    ctx.new_sub_path()
    ctx.arc_negative(x - s * 0.55, y - s * 0.4, s * 0.25, -math.pi / 2, math.pi / 2)
    _stroke(ctx, s * 0.12)


def g_grid(ctx, x, y, s):
    for dx in (-1, 1):
        for dy in (-1, 1):
            rounded_rect(ctx, x + dx * s * 0.38 - s * 0.3, y + dy * s * 0.38 - s * 0.3, s * 0.6, s * 0.6, s * 0.14)
    ctx.fill()


def g_menu(ctx, x, y, s):
    star(ctx, x, y + s * 0.05, s * 0.85, s * 0.42)
    ctx.fill()


def g_close(ctx, x, y, s):
    for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
        ctx.move_to(x + a[0] * s * 0.5, y + a[1] * s * 0.5)
        ctx.line_to(x + b[0] * s * 0.5, y + b[1] * s * 0.5)
    _stroke(ctx, s * 0.28)


def g_mail(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.8, y - s * 0.55, s * 1.6, s * 1.1, s * 0.15)
    ctx.fill()
    ctx.save()
    set_color(ctx, (0, 0, 0, 0.25))
    ctx.move_to(x - s * 0.75, y - s * 0.45)
    ctx.line_to(x, y + s * 0.1)
    ctx.line_to(x + s * 0.75, y - s * 0.45)
    _stroke(ctx, s * 0.1)
    ctx.restore()


def g_share(ctx, x, y, s):
    pts = [(x + s * 0.5, y - s * 0.55), (x - s * 0.5, y), (x + s * 0.5, y + s * 0.55)]
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    _stroke(ctx, s * 0.14)
    for p in pts:
        circle(ctx, p[0], p[1], s * 0.25)
        ctx.fill()


def g_download(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.12, y - s * 0.8, s * 0.24, s * 0.8, 2)
    ctx.fill()
    polygon(ctx, [(x - s * 0.45, y - s * 0.15), (x + s * 0.45, y - s * 0.15), (x, y + s * 0.35)])
    ctx.fill()
    rounded_rect(ctx, x - s * 0.75, y + s * 0.5, s * 1.5, s * 0.22, s * 0.1)
    ctx.fill()


def g_heart(ctx, x, y, s):
    heart(ctx, x, y, s * 0.75)
    ctx.fill()


def g_info(ctx, x, y, s):
    circle(ctx, x, y - s * 0.5, s * 0.16)
    rounded_rect(ctx, x - s * 0.14, y - s * 0.2, s * 0.28, s * 0.9, s * 0.12)
    ctx.fill()


def g_crown(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.8, y + s * 0.5), (x - s * 0.8, y - s * 0.4), (x - s * 0.4, y), (x, y - s * 0.7),
                  (x + s * 0.4, y), (x + s * 0.8, y - s * 0.4), (x + s * 0.8, y + s * 0.5)])
    ctx.fill()


def g_check(ctx, x, y, s):
    ctx.move_to(x - s * 0.55, y)
    ctx.line_to(x - s * 0.12, y + s * 0.45)
    ctx.line_to(x + s * 0.6, y - s * 0.45)
    _stroke(ctx, s * 0.28)


def g_back(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.7, y), (x, y - s * 0.65), (x, y - s * 0.25), (x + s * 0.65, y - s * 0.25),
                  (x + s * 0.65, y + s * 0.25), (x, y + s * 0.25), (x, y + s * 0.65)])
    ctx.fill()


def g_undo(ctx, x, y, s):
    ctx.new_sub_path()
    ctx.arc(x + s * 0.05, y + s * 0.1, s * 0.5, math.pi * 1.05, math.pi * 2.4)
    _stroke(ctx, s * 0.22)
    polygon(ctx, [(x - s * 0.85, y + s * 0.05), (x - s * 0.2, y + s * 0.05), (x - s * 0.5, y - s * 0.5)])
    ctx.fill()


def _mitten(ctx, x, y, s, flip=1):
    rounded_rect(ctx, x - s * 0.4, y - s * 0.55, s * 0.8, s * 1.15, s * 0.38)
    ctx.fill()
    ctx.save()
    ctx.translate(x + flip * s * 0.45, y + s * 0.05)
    ctx.rotate(flip * 0.6)
    ellipse(ctx, 0, 0, s * 0.16, s * 0.34)
    ctx.fill()
    ctx.restore()


def g_left_hand(ctx, x, y, s):
    _mitten(ctx, x, y, s, 1)


def g_right_hand(ctx, x, y, s):
    _mitten(ctx, x, y, s, -1)


def g_both_hands(ctx, x, y, s):
    _mitten(ctx, x - s * 0.42, y, s * 0.7, -1)
    _mitten(ctx, x + s * 0.42, y, s * 0.7, 1)




def g_lock(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.55, y - s * 0.1, s * 1.1, s * 0.8, s * 0.15)
    ctx.fill()
    ctx.new_sub_path()
    ctx.arc(x, y - s * 0.15, s * 0.35, math.pi, 2 * math.pi)
    _stroke(ctx, s * 0.18)


def _rotate(ctx, x, y, s, cw):
    a0, a1 = (math.pi * 1.2, math.pi * 2.6) if cw else (math.pi * 0.4, math.pi * 1.8)
    ctx.new_sub_path()
    ctx.arc(x, y, s * 0.55, a0, a1)
    _stroke(ctx, s * 0.2)
    a = a1 if cw else a0
    px, py = x + s * 0.55 * math.cos(a), y + s * 0.55 * math.sin(a)
    d = 1 if cw else -1
    tx, ty = -math.sin(a) * d, math.cos(a) * d
    polygon(ctx, [(px + tx * s * 0.35, py + ty * s * 0.35), (px - ty * s * 0.25, py + tx * s * 0.25), (px + ty * s * 0.25, py - tx * s * 0.25)])
    ctx.fill()


def g_rotate_cw(ctx, x, y, s):
    _rotate(ctx, x, y, s, True)


def g_rotate_ccw(ctx, x, y, s):
    _rotate(ctx, x, y, s, False)


def _zoom(ctx, x, y, s, plus):
    circle(ctx, x - s * 0.12, y - s * 0.12, s * 0.45)
    _stroke(ctx, s * 0.16)
    ctx.move_to(x + s * 0.22, y + s * 0.22)
    ctx.line_to(x + s * 0.65, y + s * 0.65)
    _stroke(ctx, s * 0.24)
    ctx.move_to(x - s * 0.35, y - s * 0.12)
    ctx.line_to(x + s * 0.11, y - s * 0.12)
    if plus:
        ctx.move_to(x - s * 0.12, y - s * 0.35)
        ctx.line_to(x - s * 0.12, y + s * 0.11)
    _stroke(ctx, s * 0.13)


def g_zoom_in(ctx, x, y, s):
    _zoom(ctx, x, y, s, True)


def g_zoom_out(ctx, x, y, s):
    _zoom(ctx, x, y, s, False)


def g_trash(ctx, x, y, s):
    rounded_rect(ctx, x - s * 0.5, y - s * 0.35, s * 1.0, s * 1.05, s * 0.12)
    rounded_rect(ctx, x - s * 0.7, y - s * 0.6, s * 1.4, s * 0.18, s * 0.08)
    rounded_rect(ctx, x - s * 0.2, y - s * 0.75, s * 0.4, s * 0.2, s * 0.06)
    ctx.fill()


def g_play(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.45, y - s * 0.65), (x + s * 0.7, y), (x - s * 0.45, y + s * 0.65)])
    ctx.fill()


def g_brush(ctx, x, y, s):
    """A polish bottle."""
    rounded_rect(ctx, x - s * 0.5, y - s * 0.1, s * 1.0, s * 0.85, s * 0.25)
    rounded_rect(ctx, x - s * 0.22, y - s * 0.8, s * 0.44, s * 0.72, s * 0.1)
    ctx.fill()


def g_gradient(ctx, x, y, s):
    drop(ctx, x, y + s * 0.2, s * 0.55)
    ctx.fill()


def g_glitter(ctx, x, y, s):
    sparkle(ctx, x - s * 0.2, y + s * 0.1, s * 0.7, (1, 1, 1, 1))
    sparkle(ctx, x + s * 0.5, y - s * 0.45, s * 0.35, (1, 1, 1, 1))
    sparkle(ctx, x + s * 0.45, y + s * 0.55, s * 0.25, (1, 1, 1, 1))


def g_flower(ctx, x, y, s):
    flower(ctx, x, y, s * 0.8, 5, 0.5)
    ctx.fill()


def g_wrap(ctx, x, y, s):
    ctx.save()
    ctx.new_sub_path()
    ctx.move_to(x - s * 0.45, y + s * 0.75)
    ctx.line_to(x - s * 0.45, y - s * 0.3)
    ctx.curve_to(x - s * 0.45, y - s * 0.9, x + s * 0.45, y - s * 0.9, x + s * 0.45, y - s * 0.3)
    ctx.line_to(x + s * 0.45, y + s * 0.75)
    ctx.close_path()
    ctx.fill_preserve()
    ctx.clip()
    ctx.set_operator(0)
    for i in range(-3, 4):
        ctx.move_to(x - s, y + i * s * 0.35 + s * 0.4)
        ctx.line_to(x + s, y + i * s * 0.35 - s * 0.4)
    _stroke(ctx, s * 0.1)
    ctx.restore()


def g_nail(ctx, x, y, s):
    ctx.new_sub_path()
    ctx.move_to(x - s * 0.45, y + s * 0.75)
    ctx.line_to(x - s * 0.45, y - s * 0.3)
    ctx.curve_to(x - s * 0.45, y - s * 0.9, x + s * 0.45, y - s * 0.9, x + s * 0.45, y - s * 0.3)
    ctx.line_to(x + s * 0.45, y + s * 0.75)
    ctx.close_path()
    ctx.fill()


def g_gem(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.8, y - s * 0.2), (x - s * 0.45, y - s * 0.6), (x + s * 0.45, y - s * 0.6),
                  (x + s * 0.8, y - s * 0.2), (x, y + s * 0.75)])
    ctx.fill()




def g_clay(ctx, x, y, s):
    circle(ctx, x, y, s * 0.72)
    ctx.fill()
    ctx.save()
    ctx.set_operator(0)
    for i in range(6):
        a = i * math.pi / 3
        ellipse(ctx, x + s * 0.38 * math.cos(a), y + s * 0.38 * math.sin(a), s * 0.17, s * 0.09, a)
        ctx.fill()
    ctx.restore()


def g_theme(ctx, x, y, s):
    star(ctx, x, y + s * 0.05, s * 0.85, s * 0.42)
    ctx.fill()


def g_bg(ctx, x, y, s):
    g_picture(ctx, x, y, s)


def g_suit(ctx, x, y, s):
    for dx, hh in ((-0.5, 0.75), (0, 0.95), (0.5, 0.8)):
        rounded_rect(ctx, x + dx * s - s * 0.2, y - hh * s * 0.7, s * 0.4, hh * s * 1.3, s * 0.2)
    ctx.fill()


def g_ring(ctx, x, y, s):
    circle(ctx, x, y + s * 0.2, s * 0.5)
    _stroke(ctx, s * 0.18)
    polygon(ctx, [(x - s * 0.3, y - s * 0.45), (x - s * 0.15, y - s * 0.7), (x + s * 0.15, y - s * 0.7), (x + s * 0.3, y - s * 0.45), (x, y - s * 0.2)])
    ctx.fill()


def g_bracelet(ctx, x, y, s):
    for i in range(8):
        a = i * math.pi / 4
        circle(ctx, x + s * 0.55 * math.cos(a), y + s * 0.55 * math.sin(a), s * 0.2)
    ctx.fill()


def g_print(ctx, x, y, s):
    star(ctx, x - s * 0.25, y + s * 0.2, s * 0.5, s * 0.25)
    heart(ctx, x + s * 0.35, y - s * 0.3, s * 0.35)
    ctx.fill()


def g_skin(ctx, x, y, s):
    _mitten(ctx, x, y, s, 1)
    ctx.save()
    for i, c in enumerate(('#ffe0cc', '#d9a26f', '#9c6842')):
        set_color(ctx, c)
        circle(ctx, x - s * 0.25 + i * s * 0.25, y + s * 0.05, s * 0.12)
        ctx.fill()
    ctx.restore()




GLYPHS = {name[2:]: fn for name, fn in globals().items() if name.startswith('g_')}


def draw(ctx, name, x, y, s, color='#ffffff'):
    ctx.save()
    set_color(ctx, rgb(color) if isinstance(color, str) else color)
    ctx.new_path()
    GLYPHS[name](ctx, x, y, s)
    ctx.restore()
