#!/usr/bin/env python3
"""Writes the stored records the report-option tests read: report options of
versions 1 to 4 with overlay lists of every version, summary options of
versions 1 to 11, pass/fail tests of versions 1 and 2, and an oldest-layout
settings record. Written from the record layouts alone (not from the
program), so the tests check the readers against an independent writer.
Run it in this folder; the files are committed."""
import struct


def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v)
def f64(v): return struct.pack('<d', v)


def cstr(text):
    if not text:
        return b'\xe0' + u16(1) + u32(0)
    body = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + u16(1) + u32(len(body)) + body


def ansi(text, n):
    raw = text.encode('latin-1')[:n]
    return raw + b'\0' * (n - len(raw))


# Overlay lists: version 1 holds 3 entries, 2 to 4 hold 8, 5 holds 25.
def overlays(version, names):
    count = 3 if version == 1 else 8 if version <= 4 else 25
    out = u8(version)
    for i in range(count):
        name = names[i] if i < len(names) else ''
        label = ('Label ' + name) if name else ''
        if version >= 4:
            out += cstr(name) + cstr(label)
        else:
            out += ansi(name, 80)
            if version == 3:
                out += ansi(label, 80)
    return out


def ids_block(ids):
    return u16(len(ids)) + b''.join(u16(i) for i in ids) + u16(0) * (30 - len(ids))


def options_v4(ids, title, overlay_bytes, diameter=6.35, flag=1):
    body = u16(4) + ids_block(ids) + cstr(title) + u16(1) + u16(0) + overlay_bytes
    body += f64(diameter) + u16(flag)
    body += u8(1) + u32(0)  # no imported pore data
    return u8(4) + body


def options_v3(ids, title):
    # Inner version 3: a second text, then the skipped settings block; no
    # imported pore data.
    body = u16(3) + ids_block(ids) + cstr(title) + cstr('skipped') + u16(0) + u16(0)
    body += u16(0) + u16(0) + cstr('old destination') + f64(0) + f64(0)
    body += overlays(5, [])
    return u8(3) + body + f64(3.0) + u16(0)


def options_v2(ids, title):
    body = ids_block(ids) + ansi(title, 41) + ansi('', 51) + u16(0) + u16(0)
    body += overlays(5, [])
    body += u8(0) + u16(1) + u16(0) + ansi('printer', 80) + cstr('file')
    return u8(2) + body + f64(4.0) + u16(1)


def options_v1(ids, title):
    body = ids_block(ids) + ansi(title, 41) + ansi('', 51) + f64(7.5) + u16(1) + u16(9) + u16(9)
    body += overlays(2, ['a.smp'])
    body += u8(0) + u16(0) + u16(0) + ansi('printer', 80)
    return u8(1) + body


def passfail(version, item=1, lower=150.5, upper=400.0, upper_msg='Too high', lower_msg='Too low'):
    out = u8(version) + u16(1) + u16(item) + u16(1) + u16(1) + f64(0.25) + f64(0.35) + f64(lower) + f64(upper)
    if version >= 2:
        out += cstr(upper_msg) + cstr(lower_msg)
    else:
        out += ansi(upper_msg, 80) + ansi(lower_msg, 80)
    return out


# Summary flags of the fixtures: item n is on when n is even; sections on
# when their position is odd; the porosity flag on.
def item(n): return u16(1 if n % 2 == 0 else 0)
def section(k): return u16(k % 2)


def summary(v):
    out = u8(v)
    if v < 10:
        out += cstr('Old title') + ansi('', 80) + b'\0' * 8
    out += u16(1)  # output
    if v == 1:
        return out
    out += item(0)
    if v >= 8:
        out += f64(0.21)
    out += b''.join(item(n) for n in range(1, 8))
    out += f64(0.97) + item(8) + f64(0.93)
    out += b''.join(item(n) for n in range(9, 15))
    if v >= 3:
        out += section(0) + section(1) + section(2)
    if v >= 4:
        out += section(3) + section(4)
    if v >= 6:
        out += u16(1)  # item 15, on whatever its parity
    out += b''.join(item(n) for n in (23, 24, 18, 19, 16, 17, 20, 21, 22))
    if v >= 5:
        for i in range(4):
            # Version 11 as the program writes it; older ones mix both
            # versions of the tests.
            out += passfail(2 if v == 11 or i % 2 == 0 else 1, item=i * 7, lower=1.5 + i, upper=90.0 + i,
                            upper_msg='High %d' % i, lower_msg='Low %d' % i)
    if v >= 7:
        out += b''.join(item(n) for n in range(25, 31))
    if v >= 9:
        out += section(5)
    if v >= 11:
        out += u16(1)
    return out


def layout1(**bytes_at):
    block = bytearray(8373)
    for at, value in bytes_at.items():
        block[int(at[1:])] = value
    return bytes(block)


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


def main():
    # 30 ids of which 140 and 141 name no report type.
    ids = [127, 100, 140, 103, 126, 101, 102, 125, 104, 105, 124, 106, 107, 123, 108, 141,
           109, 122, 110, 111, 121, 112, 113, 120, 114, 115, 119, 116, 117, 118]
    write('reportopts_v4_30ids.bin', options_v4(ids, 'Thirty', overlays(5, [])))
    write('reportopts_v4_twice.bin', options_v4([105, 103, 105, 100, 103], 'Twice', overlays(5, [])))
    write('reportopts_v3.bin', options_v3([103, 100], 'Three'))
    write('reportopts_v2.bin', options_v2([103, 140, 104], 'Old title'))
    write('reportopts_v1.bin', options_v1([105, 103, 105, 100], 'Oldest'))
    for v in (1, 2, 3, 4, 5):
        names = ['s%02d.smp' % i for i in range(1, 26)]
        write('reportopts_overlays_v%d.bin' % v, options_v4([102], 'Overlays', overlays(v, names)))
    for v in range(1, 12):
        write('summary_v%d.bin' % v, summary(v))
    write('passfail_v1.bin', passfail(1))
    write('passfail_v2.bin', passfail(2))
    write('layout1_bjh_desorption.bin', layout1(b8296=1, b8298=1, b8334=3, b8349=1, b8372=2))
    write('layout1_adsorption_volume.bin', layout1(b8297=1, b8299=1, b8334=1, b8349=0, b8372=3))


if __name__ == '__main__':
    main()
