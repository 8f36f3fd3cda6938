// The pictures and texts of a card being read: relative names found wherever the program was
// started, one decoded picture for every object naming the same file, texts beyond the limit
// refused with their own message; copying only pictures beside a card; and pictures chosen in
// the program (reasons, the offer of a smaller size, the card's budget).
#include "document/CardPictures.h"
#include "document/ChosenPicture.h"
#include "pictures/PictureCache.h"
#include "pictures/ScaledPictures.h"

#include "CardFileFixture.h"

#include <QDir>
#include <QImage>

using namespace bb;
using namespace bbtest;

namespace {

class CardPicturesReadTest : public CardFileTest {
protected:
    QString png(const QString& file, int w, int h, QRgb colour) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    CardObject& picture(int side, int slot, const QString& name, int32_t rotation = 0) {
        CardObject& o = *doc->sideSlots(side)[slot];
        o.kind = KindPicture;
        o.content = name;
        o.rotation = rotation;
        return o;
    }
};

// Restores the working directory when the test ends.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path) : before_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(before_); }

private:
    QString before_;
};

TEST_F(CardPicturesReadTest, RelativeNamesAreFoundFromTheCardWhereverTheProgramStarted) {
    png(path("karten/bilder/rose.png"), 3, 2, qRgb(200, 0, 0));
    png(path("programm/muster/stern.png"), 2, 2, qRgb(0, 200, 0));
    // A decoy beside the working directory that must not be taken.
    png(path("anderswo/bilder/rose.png"), 5, 5, qRgb(0, 0, 1));
    fc.programFolder = path("programm");
    picture(SideOutside, 1, "bilder/rose.png");
    picture(SideOutside, 2, "muster/stern.png");
    ASSERT_TRUE(save(*doc, path("karten/karte.kar")));

    for (const char* start : {"karten", "anderswo", "programm"}) {
        WorkingDirectory cwd(path(start));
        auto back = std::make_unique<CardDocument>();
        dialogs.messages.clear();
        ASSERT_TRUE(open(*back, path("karten/karte.kar")));
        EXPECT_TRUE(dialogs.messages.isEmpty()) << start;
        const DibImage& rose = back->outsideSlots[1]->picture;
        EXPECT_EQ(rose.width(), 3) << start;
        EXPECT_EQ(pixelColor(rose, getPixel(rose, 0, 0)), rgbRef(200, 0, 0)) << start;
        EXPECT_EQ(back->outsideSlots[2]->picture.width(), 2) << start;
    }
}

TEST_F(CardPicturesReadTest, ObjectsNamingOneFileShareOnePicturePerTurn) {
    const QString file = png(path("karten/foto.png"), 40, 30, qRgb(1, 2, 3));
    for (int slot = 1; slot <= 10; ++slot) picture(SideOutside, slot, file, slot == 10 ? 1 : 0);
    picture(SideInside, 4, "foto.png");  // the same file by its bare name beside the card
    picture(SideInside, 5, file, 1);
    doc->insideBackground.backgroundMode = BgStretched;
    doc->insideBackground.backgroundFile = file;
    ASSERT_TRUE(save(*doc, path("karten/karte.kar")));

    ASSERT_TRUE(open(*doc, path("karten/karte.kar")));
    const DibImage& first = doc->outsideSlots[1]->picture;
    ASSERT_EQ(first.width(), 40);
    for (int slot = 2; slot <= 9; ++slot)
        EXPECT_EQ(doc->outsideSlots[slot]->picture.sharedId(), first.sharedId()) << slot;
    EXPECT_EQ(doc->insideSlots[4]->picture.sharedId(), first.sharedId());
    EXPECT_EQ(doc->insideBackground.backgroundPicture.sharedId(), first.sharedId());
    const DibImage& turned = doc->outsideSlots[10]->picture;
    EXPECT_EQ(turned.width(), 30);
    EXPECT_EQ(doc->insideSlots[5]->picture.sharedId(), turned.sharedId());
    EXPECT_EQ(cardPictureBytes(*doc), first.byteCount() + turned.byteCount());
}

// Phone photos are read from their header alone: every object and background naming one
// photo shares one undecoded picture, the budget counts none of it, and drawing them all at
// one size decodes the file once.
TEST_F(CardPicturesReadTest, PhonePhotosAreSharedUndecodedAndReducedOncePerSize) {
    const QString file = path("karten/foto.jpg");
    QDir().mkpath(path("karten"));
    QImage image(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 30 + y / 30) % 2 ? 220 : 40));
    ASSERT_TRUE(image.save(file, "JPEG", 85));
    for (int slot = 1; slot <= 5; ++slot) picture(SideOutside, slot, file);
    for (int slot = 1; slot <= 5; ++slot) picture(SideInside, slot, "foto.jpg");
    picture(SideInside, 6, file, 1);
    for (Background* bg : {&doc->outsideBackground, &doc->insideBackground}) {
        bg->backgroundMode = BgStretched;
        bg->backgroundFile = file;
    }
    ASSERT_TRUE(save(*doc, path("karten/karte.kar")));

    clearScaledPictures();
    ASSERT_TRUE(open(*doc, path("karten/karte.kar")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    const DibImage& first = doc->outsideSlots[1]->picture;
    ASSERT_TRUE(first.isDeferred());
    EXPECT_EQ(first.width(), 2400);
    std::vector<const DibImage*> all;
    for (int slot = 1; slot <= 5; ++slot) {
        all.push_back(&doc->outsideSlots[slot]->picture);
        all.push_back(&doc->insideSlots[slot]->picture);
    }
    all.push_back(&doc->outsideBackground.backgroundPicture);
    all.push_back(&doc->insideBackground.backgroundPicture);
    for (const DibImage* p : all) EXPECT_EQ(p->sharedId(), first.sharedId());
    const DibImage& turned = doc->insideSlots[6]->picture;
    EXPECT_TRUE(turned.isDeferred());
    EXPECT_EQ(turned.width(), 1800);
    EXPECT_EQ(cardPictureBytes(*doc), 0);

    for (const DibImage* p : all) EXPECT_EQ(scaledPicture(*p, QSize(240, 180)).width(), 240);
    EXPECT_EQ(scaledPicture(turned, QSize(180, 240)).width(), 180);
    EXPECT_EQ(scaledPictureStats().decodes, 2);  // one per size and turn
    EXPECT_TRUE(first.isDeferred());
    clearScaledPictures();

    // Chosen in the program, the same photo is not decoded either.
    DibImage chosen;
    dialogs.messages.clear();
    EXPECT_TRUE(loadChosenPicture(chosen, file, QString(), 0, dialogs, kAppTitle));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(chosen.isDeferred());
    EXPECT_EQ(chosen.sourceFile(), file);
}

TEST_F(CardPicturesReadTest, ATextBeyondTheLimitIsRefusedWithItsOwnMessage) {
    setAll(*doc->outsideSlots[1], 1, KindText);
    doc->outsideSlots[1]->content = QString(kMaxCardTextBytes, QLatin1Char('a'));
    ASSERT_TRUE(save(*doc, path("grenze.kar")));
    ASSERT_TRUE(open(*doc, path("grenze.kar")));  // exactly at the limit: read
    EXPECT_EQ(doc->outsideSlots[1]->content.size(), kMaxCardTextBytes);

    doc->outsideSlots[1]->content += QLatin1Char('b');
    // Not written by the program: it could not be opened again.
    dialogs.messages.clear();
    EXPECT_FALSE(save(*doc, path("lang.kar")));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("nicht gespeichert")));
    EXPECT_FALSE(QFile::exists(path("lang.kar")));
    // A card from elsewhere with such a text.
    writeAll(path("lang.kar"), cardFileBytes(*doc, testPreview(*doc, ctx)));
    dialogs.messages.clear();
    auto back = std::make_unique<CardDocument>();
    EXPECT_FALSE(open(*back, path("lang.kar")));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Die Karte enthält einen Text, der länger als 1 MB ist, und wird "
                             "nicht geöffnet.\n") +
                  path("lang.kar"));
    CardFileData data;
    EXPECT_EQ(readCardFileData(path("lang.kar"), data), CardReadStatus::TextTooLong);
}

// A card may name any file as its picture; copying it beside the new card carried a private
// key, and 0-byte copies of /proc files, and linked the card to them.
TEST_F(CardPicturesReadTest, CopyingTakesOnlyPicturesAndKeepsTheOtherReferences) {
    const QString key = path("geheim/id_ed25519");
    QDir().mkpath(path("geheim"));
    writeAll(key, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    const QString rose = png(path("alt/rose.png"), 2, 2, qRgb(5, 5, 5));
    picture(SideOutside, 1, key);
    picture(SideOutside, 2, QStringLiteral("/proc/self/environ"));
    picture(SideOutside, 3, QStringLiteral("/proc/self/mem"));
    picture(SideInside, 1, rose);
    QDir().mkpath(path("neu"));

    const CardPictureCopy copy = copyCardPictures(*doc, path("neu/karte.kar"), QString());
    EXPECT_EQ(copy.copied.size(), 1);
    EXPECT_EQ(copy.notPictures.size(), 3);
    EXPECT_EQ(QDir(path("neu")).entryList(QDir::Files), QStringList{QStringLiteral("rose.png")});
    EXPECT_EQ(doc->outsideSlots[1]->content, key);
    EXPECT_EQ(doc->outsideSlots[2]->content, QStringLiteral("/proc/self/environ"));
    EXPECT_EQ(doc->outsideSlots[3]->content, QStringLiteral("/proc/self/mem"));
    EXPECT_EQ(doc->insideSlots[1]->content, QStringLiteral("rose.png"));
    EXPECT_TRUE(copy.ok());
    const QString message = pictureCopyMessage(copy);
    EXPECT_TRUE(message.contains(key + QStringLiteral(": unbekanntes Format")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("/proc/self/environ: keine gewöhnliche Datei")));
}

TEST_F(CardPicturesReadTest, AChosenPictureTooLargeIsOfferedSmallerAndTheBudgetHolds) {
    const QString wide = png(path("breit.png"), 40000, 10, qRgb(0, 0, 255));
    DibImage target;
    dialogs.answers = {BtnNo};
    EXPECT_FALSE(loadChosenPicture(target, wide, QString(), 0, dialogs, kAppTitle));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, BtnYes | BtnNo);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("40000 × 10")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("32768 × 8")));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Konnte Bild (") + wide +
                                            QStringLiteral(") nicht Laden.\nGrund: zu groß"));
    EXPECT_TRUE(target.isStandIn());

    dialogs.messages.clear();
    dialogs.answers = {BtnYes};
    EXPECT_TRUE(loadChosenPicture(target, wide, QString(), 0, dialogs, kAppTitle));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(target.width(), 32768);
    EXPECT_FALSE(target.isStandIn());

    // A card whose pictures already hold nearly the budget: the next one is not decoded.
    const QString small = png(path("klein.png"), 100, 100, qRgb(1, 1, 1));
    dialogs.messages.clear();
    EXPECT_FALSE(
        loadChosenPicture(target, small, QString(), kCardPictureBudget - 1000, dialogs, kAppTitle));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("Grund: Bild zu groß")));
    EXPECT_TRUE(target.isStandIn());
    EXPECT_EQ(target.standInNote(), QStringLiteral("Bild zu groß"));
}

}  // namespace
