// Interfaces passed between threads, and the proxy of GUI-thread data objects.
#include "platform/ole/marshal.h"

#include "platform/ole/forwarding_data_object.h"
#include "platform/threads/thread.h"

#include <QCoreApplication>
#include <QThread>

namespace win {

namespace {

constexpr IID IID_IMarshalledInterface{0x6B1F3A52, 0x0C7E, 0x4E8B, {0x9A, 0x41, 0x27, 0xD5, 0xC3, 0xE8, 0x0A, 0x12}};

// The stream that carries a marshalled interface.
class MarshalStream : public MemoryStream {
public:
    explicit MarshalStream(ComPtr<IUnknown> Carried) : carried_(std::move(Carried)) {}

    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        if (riid == IID_IMarshalledInterface)
            return FindInterface(this, riid, ppv, {{IID_IMarshalledInterface, this}});
        return MemoryStream::QueryInterface(riid, ppv);
    }

    IUnknown* Carried() const { return carried_.Get(); }

private:
    ComPtr<IUnknown> carried_;
};

bool OnGuiThreadOrNone()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The data object that runs every call of a GUI-thread object on the GUI thread: a blocking call
// from any other thread, a direct one on the GUI thread. It releases the object on the GUI thread
// too.
class CrossThreadDataObjectProxy : public ForwardingDataObject {
public:
    explicit CrossThreadDataObjectProxy(IDataObject* Target) : target_(Target) { target_->AddRef(); }

    ~CrossThreadDataObjectProxy() override
    {
        IDataObject* target = target_;
        if (OnGuiThreadOrNone())
            target->Release();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), [target] { target->Release(); },
                                      Qt::QueuedConnection);
    }

protected:
    HRESULT Forward(const std::function<HRESULT(IDataObject& Target)>& Call) override
    {
        return ComGuard([&] {
            HRESULT result = E_UNEXPECTED;
            TThread::Synchronize([&] { result = ComGuard([&] { return Call(*target_); }); });
            return result;
        });
    }

private:
    IDataObject* target_;
};

} // namespace

HRESULT CoMarshalInterThreadInterfaceInStream(const IID& riid, IUnknown* pUnk, IStream** ppStm)
{
    return ComGuard([&] {
        if (!pUnk || !ppStm)
            return E_INVALIDARG;
        *ppStm = nullptr;
        void* itf = nullptr;
        if (const HRESULT hr = pUnk->QueryInterface(riid, &itf); FAILED(hr))
            return hr;
        // The object has the interface; the stream keeps a reference of its own below.
        pUnk->Release();
        ComPtr<IUnknown> carried(pUnk);
        if (const ComPtr<IUnknown> bound = carried.Query<IUnknown>(IID_IGuiThreadBound)) {
            if (riid != IID_IDataObject)
                return E_NOINTERFACE;
            const ComPtr<IDataObject> data = carried.Query<IDataObject>(IID_IDataObject);
            carried = MakeComObject<CrossThreadDataObjectProxy>(data.Get());
        }
        *ppStm = new MarshalStream(carried);
        return S_OK;
    });
}

HRESULT CoGetInterfaceAndReleaseStream(IStream* pStm, const IID& iid, void** ppv)
{
    if (!pStm || !ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    const auto stream = ComPtr<IStream>::Adopt(pStm);
    void* carrier = nullptr;
    if (FAILED(pStm->QueryInterface(IID_IMarshalledInterface, &carrier)))
        return E_INVALIDARG;
    const auto marshal = ComPtr<MarshalStream>::Adopt(static_cast<MarshalStream*>(carrier));
    return ComGuard([&] { return marshal->Carried()->QueryInterface(iid, ppv); });
}

} // namespace win
