#ifndef COMMANDOUTPUTS_H
#define COMMANDOUTPUTS_H

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>

namespace Tool {

class OutputFile;

// The two outputs of one of the headless programs: its text (a CSV or a part
// file), to a file or to standard output, and a picture, to a file or
// nowhere. Both are located and opened before any work, so that a name the
// file system cannot take, a folder that cannot be written or a picture
// where the text goes is reported at once; each is then written whole or not
// at all. Every problem is one line on standard error that starts with the
// program's name and names the option.
class CommandOutputs
{
public:
    // `textOption` and `pictureOption` as the messages name them ("--output").
    CommandOutputs(QString programName, QString textOption, QString pictureOption);
    ~CommandOutputs();

    // Locates and opens the text's file (none: standard output) and the
    // picture's (none: no picture). False after one line on standard error.
    bool open(const QString &textPath, const QString &picturePath);
    bool hasPicture() const { return bool(m_picture); }
    // False, after one line on standard error, when an output opened is one
    // of the files at `inputs` (by any name): writing it would destroy what
    // the program reads.
    bool checkNotInputs(const QStringList &inputs, const QString &inputOption) const;

    // `what` names the text in a message about standard output ("the CSV").
    bool writeText(const QByteArray &bytes, const QString &what);
    bool writePicture(const QByteArray &bytes);
    // False, with one line on standard error, unless all of `bytes` got there.
    bool writeToStandardOutput(const QByteArray &bytes, const QString &what) const;

    // "program: message" on standard error.
    void printError(const QString &message) const;
    static void print(std::FILE *stream, const QString &text);
    // "interception-sweep 0.1.0" on standard output.
    bool printVersion() const;

private:
    std::unique_ptr<OutputFile> locate(const QString &option, const QString &path) const;
    bool open(OutputFile &file, const QString &option, const QString &path) const;
    bool commit(OutputFile &file, const QString &option, const QString &path,
                const QByteArray &contents) const;

    QString m_program;
    QString m_textOption;
    QString m_pictureOption;
    QString m_textPath;
    QString m_picturePath;
    std::unique_ptr<OutputFile> m_text;    // none: standard output
    std::unique_ptr<OutputFile> m_picture; // none: no picture
};

} // namespace Tool

#endif // COMMANDOUTPUTS_H
