#pragma once

#include <QByteArray>

#include <functional>

namespace vistrel {

// A base block as a 27-inch 1920x1080 monitor of maker "DEL" would send it, EDID 1.4, 8 bits per colour,
// with its name, serial text and range limits; `edit` changes bytes before the checksum is set.
inline QByteArray MakeEdid(const std::function<void(QByteArray&)>& edit = {}) {
    QByteArray b(128, '\0');
    const char header[] = "\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00";
    b.replace(0, 8, QByteArray(header, 8));
    const int id = (('D' - 'A' + 1) << 10) | (('E' - 'A' + 1) << 5) | ('L' - 'A' + 1);
    b[8] = char(id >> 8);
    b[9] = char(id & 0xFF);
    b[10] = char(0x34); // product 0x1234
    b[11] = char(0x12);
    b[12] = char(0x78); // serial 0x12345678
    b[13] = char(0x56);
    b[14] = char(0x34);
    b[15] = char(0x12);
    b[16] = char(23); // week 23
    b[17] = char(33); // 2023
    b[18] = char(1);  // EDID 1.4
    b[19] = char(4);
    b[20] = char(0xA5); // digital, 8 bits per colour, DisplayPort
    // 1920x1080 at 60 Hz: 148.5 MHz over 2200 x 1125.
    const unsigned char timing[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0,
                                      0,    0,    0,    0,    0,    0,    0,    0,    0};
    b.replace(54, 18, QByteArray(reinterpret_cast<const char*>(timing), 18));
    const unsigned char range[18] = {0,  0, 0,    0xFD, 0,    48,   75,   30,   83,
                                     15, 0, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    b.replace(72, 18, QByteArray(reinterpret_cast<const char*>(range), 18));
    b.replace(90, 18, QByteArray("\0\0\0\xFC\0VIEW 27\n     ", 18));
    b.replace(108, 18, QByteArray("\0\0\0\xFF\0ABC123\n      ", 18));
    if (edit)
        edit(b);
    int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += static_cast<unsigned char>(b[i]);
    b[127] = char((256 - sum % 256) % 256);
    return b;
}

} // namespace vistrel
