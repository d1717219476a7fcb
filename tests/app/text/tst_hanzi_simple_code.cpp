/*
 * Tests HanZiSimpleCode, which turns a goods name into a short code of letters and digits, and
 * HanZiSimpleCodeGbk, which walks GBK bytes and returns GBK bytes. The data rows pin down how
 * flags and maxLength shape the result for Chinese, Latin, Greek, numbered and full-width
 * characters, and for characters outside GBK. everyGbkCodeAgreesBothWays lists every GBK byte and
 * pair, decodes each through text_encoding, and requires both functions to agree under several
 * flag sets. It also requires every Han character to yield an initial unless it is on a fixed
 * list.
 */
#include "app/platform/text_encoding.h"
#include "app/text/hanzi_simple_code.h"
#include "test_main.h"

#include <QList>
#include <QSet>
#include <QTest>

class TestHanZiSimpleCode : public QObject {
    Q_OBJECT
private slots:
    // Going by the rows: flag 1 writes whole syllables instead of initials, 2 puts '?' for a
    // character with no code, and 4 keeps blanks, ASCII punctuation and €; with 0 only letters and
    // digits stay. maxLength counts output characters and can cut inside a syllable (中国 at 3 gives
    // ZHO) or a number (钢⑩ at 2 gives G1).
    void code_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("code");
        QTest::newRow("钢管") << u"钢管"_qs << 4 << 255 << u"GG"_qs;
        QTest::newRow("中国") << u"中国"_qs << 4 << 255 << u"ZG"_qs;
        QTest::newRow("latin and digits upper-cased") << u"pvc20"_qs << 0 << 255 << u"PVC20"_qs;
        QTest::newRow("keep all keeps the blank") << u"PVC管 20mm"_qs << 4 << 255 << u"PVCG 20MM"_qs;
        QTest::newRow("flags 0 drops the blank") << u"PVC管 20mm"_qs << 0 << 255 << u"PVCG20MM"_qs;
        QTest::newRow("ascii punctuation kept") << u"φ20*3.5"_qs << 4 << 255 << u"PH20*3.5"_qs;
        QTest::newRow("ascii punctuation dropped") << u"φ20*3.5"_qs << 0 << 255 << u"PH2035"_qs;
        QTest::newRow("circled one") << u"①"_qs << 4 << 255 << u"1"_qs;
        QTest::newRow("circled ten") << u"⑩"_qs << 0 << 255 << u"10"_qs;
        QTest::newRow("full stop twenty") << u"⒛"_qs << 4 << 255 << u"20"_qs;
        QTest::newRow("parenthesised ideograph") << u"㈢"_qs << 4 << 255 << u"3"_qs;
        QTest::newRow("roman twelve and small one") << u"Ⅻⅰ"_qs << 4 << 255 << u"121"_qs;
        QTest::newRow("full-width small letter stays small") << u"ａＢ１"_qs << 0 << 255 << u"aB1"_qs;
        QTest::newRow("full-width bracket with keep all") << u"（Ｍ）"_qs << 4 << 255 << u"(M)"_qs;
        QTest::newRow("full-width bracket without") << u"（Ｍ）"_qs << 0 << 255 << u"M"_qs;
        QTest::newRow("greek capital and small alike") << u"Φφ"_qs << 0 << 255 << u"PHPH"_qs;
        QTest::newRow("greek theta psi omega") << u"θΨω"_qs << 4 << 255 << u"THPSO"_qs;
        // Keeping everything still gives ︵ no code; only flag 2 shows it as '?'.
        QTest::newRow("other row-A6 character") << u"︵"_qs << 4 << 255 << QString();
        QTest::newRow("other row-A6 character marked") << u"︵"_qs << 2 << 255 << u"?"_qs;
        QTest::newRow("whole syllables") << u"中国"_qs << 1 << 255 << u"ZHONGGUO"_qs;
        QTest::newRow("whole syllable, ü as v") << u"绿"_qs << 1 << 255 << u"LV"_qs;
        QTest::newRow("cut at maxLength") << u"镀锌钢管"_qs << 4 << 2 << u"DX"_qs;
        QTest::newRow("cut inside a syllable") << u"中国"_qs << 1 << 3 << u"ZHO"_qs;
        QTest::newRow("cut inside a number") << u"钢⑩"_qs << 4 << 2 << u"G1"_qs;
        QTest::newRow("maxLength 0") << u"钢管"_qs << 4 << 0 << QString();
        // A negative flags value gives an empty code even for readable text.
        QTest::newRow("negative flags") << u"钢管"_qs << -1 << 255 << QString();
        QTest::newRow("empty name") << QString() << 4 << 255 << QString();
        QTest::newRow("only unreadable characters") << u"、。※々"_qs << 4 << 255 << QString();
        QTest::newRow("unreadable marked") << u"钢、管"_qs << 2 << 255 << u"G?G"_qs;
        QTest::newRow("euro sign is a single GBK byte") << u"€5"_qs << 4 << 255 << u"€5"_qs;
        QTest::newRow("euro sign dropped") << u"€5"_qs << 0 << 255 << u"5"_qs;
        // Characters outside GBK are still read, and also in extension B (𠀀 gives H). The emoji,
        // the final sigma and a lone surrogate have no code and become '?' under flag 2; flags 6
        // is 2 and 4 together.
        QTest::newRow("outside GBK, extension A") << u"䶮"_qs << 4 << 255 << u"Y"_qs;
        QTest::newRow("outside GBK, after GBK's last") << u"鿏"_qs << 1 << 255 << u"MAI"_qs;
        QTest::newRow("outside GBK, extension B") << u"𠀀钢"_qs << 4 << 255 << u"HG"_qs;
        QTest::newRow("outside GBK, unreadable") << u"钢😀管"_qs << 6 << 255 << u"G?G"_qs;
        QTest::newRow("final sigma is not in GBK") << u"ς"_qs << 2 << 255 << u"?"_qs;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"钢"_qs << 2 << 255 << u"?G"_qs;
    }
    void code()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, maxLength);
        QFETCH(QString, code);
        QCOMPARE(HanZiSimpleCode(text, flags, maxLength), code);
    }

    // The byte walk itself, on GBK bytes no Unicode text encodes to.
    void gbkBytes_data()
    {
        // These byte sequences can't come from any Unicode string, so they reach only the byte
        // walk; the expected codes are raw GBK bytes too.
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("钢管") << QByteArray("\xB8\xD6\xB9\xDC") << 4 << QByteArray("GG");
        // A lead byte with nothing after it is dropped under flags 0 and copied through as-is
        // under 4.
        QTest::newRow("lone lead byte at the end") << QByteArray("\xB8\xD6\xB9") << 0 << QByteArray("G");
        QTest::newRow("lone lead byte kept as a byte") << QByteArray("\xB8\xD6\xB9") << 4 << QByteArray("G\xB9");
        // '1' is below 0x40, so it can't be a trail byte: B8 is handled alone and '1' and 'a' are
        // read as ASCII, with 'a' upper-cased.
        QTest::newRow("lead byte before a low byte") << QByteArray("\xB8" "1a") << 0 << QByteArray("1A");
        QTest::newRow("lead byte before a low byte, kept") << QByteArray("\xB8" "1") << 4 << QByteArray("\xB8" "1");
        QTest::newRow("trail 0xFF on the last row") << QByteArray("\xFE\xFF") << 2 << QByteArray("?");
        QTest::newRow("trail 0xFF then a letter") << QByteArray("\xB8\xFF" "a") << 0 << QByteArray("A");
        QTest::newRow("row A2 below A1 marked") << QByteArray("\xA2\x50") << 2 << QByteArray("?");
        QTest::newRow("row A2 empty trail") << QByteArray("\xA2\xA0\xA2\xE3\xA2\xB1") << 6 << QByteArray("?1");
        // Under flag 4, none of these three full-width-row codes yields a byte, so no NUL or
        // control character comes out.
        QTest::newRow("row A3 no NUL or control") << QByteArray("\xA3\x80\xA3\x41\xA3\xFF") << 4 << QByteArray();
        QTest::newRow("row A3 odd trail marked") << QByteArray("\xA3\x80") << 6 << QByteArray("?");
        QTest::newRow("row A6 outside the letters") << QByteArray("\xA6\xB9\xA6\xD9") << 2 << QByteArray("??");
        QTest::newRow("not a character") << QByteArray("\x81\x7F") << 2 << QByteArray("?");
        QTest::newRow("cut") << QByteArray("\xD6\xD0\xB9\xFA") << 1 << QByteArray("ZHONGG");
    }
    void gbkBytes()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(int, flags);
        QFETCH(QByteArray, code);
        // Only the "cut" row is limited: 中国 as whole syllables, ZHONGGUO, stops after six
        // characters as ZHONGG.
        const int maxLength = QByteArray(QTest::currentDataTag()) == "cut" ? 6 : 255;
        QCOMPARE(HanZiSimpleCodeGbk(gbk, flags, maxLength), code);
    }

    // Every GBK code, single bytes and pairs, decoded as the system reads it, gives the same code
    // both ways under every flag; and no Chinese character of GBK is left without a reading.
    void everyGbkCodeAgreesBothWays()
    {
        // Each flag on its own, and 7 with all three together.
        const int flagSets[] = {0, 1, 2, 4, 7};
        // An output that isn't valid GBK becomes a marker text, so it can't match the Unicode
        // result by chance.
        auto decode = [](const QByteArray &gbk) {
            return text_encoding::decode(text_encoding::Encoding::Gbk, gbk).value_or(u"(not GBK)"_qs);
        };
        QList<QByteArray> codes;
        // That is 128 single bytes plus 126 lead bytes times 192 trail bytes, 24,320 candidates in
        // all, most of which decode to one character.
        for (int b = 0x01; b <= 0x80; ++b) codes << QByteArray(1, char(b));
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFF; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                codes << QByteArray(pair, 2);
            }

        // Han characters of GBK that have no Mandarin reading of their own: the iteration
        // mark, the Hangzhou numerals and Japanese-only ideographs.
        const QSet<char16_t> unread = {0x3005, 0x3021, 0x3022, 0x3023, 0x3024, 0x3025, 0x3026,
                                       0x3027, 0x3028, 0x3029, 0x685B, 0x70EA, 0x74FC, 0xFA0E,
                                       0xFA0F, 0xFA11, 0xFA13, 0xFA14, 0xFA1F, 0xFA21, 0xFA23,
                                       0xFA24, 0xFA27, 0xFA28, 0xFA29};
        int checked = 0, chinese = 0;
        for (const QByteArray &gbk : std::as_const(codes)) {
            const auto decoded = text_encoding::decode(text_encoding::Encoding::Gbk, gbk);
            // Only codes that decode to exactly one UTF-16 unit are compared; invalid pairs and
            // anything that decodes to more are skipped.
            if (!decoded || decoded->size() != 1) continue;
            const QString ch = *decoded;
            ++checked;
            for (int flags : flagSets) {
                // The Unicode path and the byte path must give the same text once the byte result
                // is decoded from GBK.
                if (HanZiSimpleCode(ch, flags, 255) != decode(HanZiSimpleCodeGbk(gbk, flags, 255)))
                    QFAIL(qPrintable(QString("GBK %1 (%2) flags %3: %4 vs %5").arg(QString(gbk.toHex()), ch).arg(flags)
                                         .arg(HanZiSimpleCode(ch, flags, 255), decode(HanZiSimpleCodeGbk(gbk, flags, 255)))));
            }
            if (ch.at(0).script() != QChar::Script_Han) continue;
            ++chinese;
            // Under flags 0 a read character gives one capital letter, so anything else means the
            // character has no reading.
            const QByteArray initial = HanZiSimpleCodeGbk(gbk, 0, 255);
            const bool read = initial.size() == 1 && initial.at(0) >= 'A' && initial.at(0) <= 'Z';
            if (!read && !unread.contains(ch.at(0).unicode()))
                QFAIL(qPrintable(QString("%1 (GBK %2) has no reading").arg(ch, QString(gbk.toHex()))));
        }
        // The lower bounds stop the test passing with nothing checked, for example if GBK decoding
        // failed for every code.
        QVERIFY2(checked > 21000, qPrintable(QString::number(checked)));
        QVERIFY2(chinese > 20900, qPrintable(QString::number(chinese)));
    }

    // Readings as goods names use them, including the characters ICU reads otherwise.
    void commonGoodsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("镀锌钢管") << u"镀锌钢管"_qs << u"DXGG"_qs;
        QTest::newRow("长度") << u"长度"_qs << u"CD"_qs;
        QTest::newRow("重量") << u"重量"_qs << u"ZL"_qs;
        QTest::newRow("螺纹钢") << u"螺纹钢"_qs << u"LWG"_qs;
        QTest::newRow("水泥") << u"水泥"_qs << u"SN"_qs;
        QTest::newRow("瓷砖") << u"瓷砖"_qs << u"CZ"_qs;
        QTest::newRow("给水管") << u"给水管"_qs << u"JSG"_qs;
        QTest::newRow("调节阀") << u"调节阀"_qs << u"TJF"_qs;
        QTest::newRow("弹簧") << u"弹簧"_qs << u"TH"_qs;
        QTest::newRow("冷轧板") << u"冷轧板"_qs << u"LZB"_qs;
        QTest::newRow("刨花板") << u"刨花板"_qs << u"BHB"_qs;
        QTest::newRow("铝合金角码") << u"铝合金角码"_qs << u"LHJJM"_qs;
        QTest::newRow("不锈钢膨胀螺栓 M8*80") << u"不锈钢膨胀螺栓 M8*80"_qs << u"BXGPZLS M8*80"_qs;
        QTest::newRow("PPR热水管 Φ25") << u"PPR热水管 Φ25"_qs << u"PPRRSG PH25"_qs;
    }
    void commonGoodsNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        // Blanks, ASCII punctuation and digits stay as they are, and Φ becomes PH, as in the
        // flags-4 rows above.
        QCOMPARE(HanZiSimpleCode(name, SimpleCodeFlag::KeepAll, 255), code);
    }
};

MARVODA_TEST(TestHanZiSimpleCode)
#include "tst_hanzi_simple_code.moc"
